// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records every level played: from its start to the next level start or the program's end, one
// replay file per level in a folder of its own beside the saved game, the newest 50 kept.
// Each file is written whole or not at all (AtomicFileWriter), at the end of the level's
// recording and every few seconds of play meanwhile, so that a crash leaves the last whole one.
#include "app/main_form.h"
#include "app/replay.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace kv {

class Session;

class ReplayRecorder {
  public:
    static constexpr size_t kKept = 50;
    static constexpr int64_t kRewriteMs = 10000;

    ReplayRecorder(TMainForm &form, std::filesystem::path folder);
    ReplayRecorder(const ReplayRecorder &) = delete;
    ReplayRecorder &operator=(const ReplayRecorder &) = delete;
    ~ReplayRecorder(); // the recording going on is written

    // Inputs that never reach the rules: the pause notice's clicks (the pause and the resume
    // are recorded as such) and the keys the session takes for itself.
    void ignore(const Control &c) { ignored_.insert(&c); }
    void ignoreKey(int key) { ignoredKeys_.insert(key); }
    // The session around the form: its pause notice and its own keys are ignored, and its
    // pauses and resumes recorded.
    void attach(Session &session);
    // The timers were paused (true) or resumed.
    void pauseChanged(bool paused);
    // Writes the recording going on, and ends it.
    void close();
    // While a replay is watched nothing is recorded: its inputs are the replay's, not the
    // player's, and a level it starts is no level the player started. (The recording going on
    // is closed first: pauses and skipped time then find none to go into.)
    void suspend(bool on) { suspended_ = on; }
    bool suspended() const { return suspended_; }
    // The player took over a replay being watched: the recording goes on as a new file that
    // holds the replay's start, the `played` inputs of it that were played, and what the player
    // does from here. `start` is the timers' time at which the replay's time was 0.
    void continueFrom(const ReplayFile &replay, size_t played, int64_t start);

    bool recording() const { return recording_; }
    // The file the recording going on (or the last one) is written to.
    const std::filesystem::path &file() const { return file_; }
    // Where a replay that cannot be written is reported, once; stderr by default.
    std::function<void(const std::string &)> Report;

  private:
    void onInput(Control *c, bool click, int x, int y);
    void onInputDone();
    void onLevelRead(const std::string &file);
    void begin(int64_t at);
    // A new file's name, for a level that began now.
    std::filesystem::path newFile() const;
    void keepNewest();
    void add(ReplayEvent e);
    void write(int64_t endAt);
    int64_t now() const { return form_.App.timers().now(); }
    // When the input now being taken happened, as a replay must place it: before every timer
    // that has not run yet. The clock reads a little later than the moment the loop ran the
    // timers due for this input; a timer falling due in between ran after the input, and a
    // replay at the later time would run it first.
    int64_t inputTime() const;

    TMainForm &form_;
    std::filesystem::path folder_, file_;
    std::set<const Control *> ignored_;
    std::set<int> ignoredKeys_;
    bool recording_ = false;
    ReplayFile current_;
    int64_t start_ = 0, lastWrite_ = 0;
    // The input being handled, and what stood before it, for an input that starts a level.
    bool pending_ = false;
    ReplayEvent event_;
    uint64_t before_ = 0;
    // A level file read during the input: the state the start found, the file and its bytes.
    bool levelRead_ = false;
    ReplayState startState_;
    std::string startFile_, startBytes_;
    bool reported_ = false;
    bool suspended_ = false;
};

// The newest recording in `folder` (names sort as the times the levels began), or "".
std::string NewestReplay(const std::filesystem::path &folder);

} // namespace kv
