// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replays of the game: what a level start holds beyond its level file (the state the game
// carries from the levels before), the digest of the model a replay must end with, and a
// replay played without a window, through the same mouse routing and timers as the window.
#include "app/main_form.h"
#include "app/session.h"
#include "platform/application.h"
#include "shell/replay_file.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv {

using ReplayState = std::vector<std::pair<std::string, std::string>>;

// Everything a level start reads or leaves as it was: the random generator, the timers'
// intervals, and the model's fields but the board (which the level file gives).
ReplayState CaptureReplayState(const TMainForm &form);
// Puts a captured state back into a new game; a state that lacks a field, holds one this game
// does not know or a value out of its range throws ReplayFormatError.
void RestoreReplayState(TMainForm &form, const ReplayState &state);

// The model, whole: the board's text and cells, every field, the random generator's state.
uint64_t ModelDigest(const GameModel &m);

// How a played replay ended, for a person: "level 3, won, 61.2 s, 14 shots".
struct ReplaySummary {
    std::string level;  // the level on the top bar, or "-" before any
    std::string result; // won, lost, in play, stopped
    int64_t timeMs = 0;
    int shots = 0;
};
std::string DescribeOutcome(const GameModel &m);

// A folder of its own for a replay's files, the current folder while it lives (the game reads
// and saves its files there, and must not touch the player's).
class ReplayFolder {
  public:
    ReplayFolder();
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder &) = delete;
    ReplayFolder &operator=(const ReplayFolder &) = delete;
    const std::filesystem::path &path() const { return path_; }

  private:
    std::filesystem::path path_, old_;
};

// Feeds a replay's inputs into a game at their times: the mouse through the game's own routing
// (whatever lies on top there takes it), the keys through the window's key handler, the pauses
// to the session and the timers. Its time 0 is the clock's time when it starts; the clock
// (`clock`, the timers' own) is moved only by it, exactly to each timer's deadline in turn.
class ReplayFeed {
  public:
    // Every control an input names must be in the game's tree; ReplayFormatError otherwise.
    ReplayFeed(const ReplayFile &replay, Application &app, TMainForm &form, VirtualClock &clock,
               Session *session);
    // The game as the replay starts it, now: a new game's seed (`fresh`), or the state and the
    // level file it gives (which must be in the current folder).
    void start();
    // Plays the next input; false when none is left.
    bool step();
    // Plays an input that is not the replay's own (a scripted player's), at its time.
    void play(const ReplayEvent &e);
    // Lets the clock run to `t` of the replay's time, firing the timers due on the way.
    void advanceTo(int64_t t);
    // The replay's time now.
    int64_t position() const { return clock_.now - base_; }
    // The time of the next input, or the recorded end when none is left.
    int64_t nextTime() const;
    bool done() const { return next_ >= replay_.events.size(); }
    size_t played() const { return next_; }
    int shots() const { return shots_; }
    const ReplayFile &replay() const { return replay_; }

  private:
    const ReplayFile &replay_;
    Application &app_;
    TMainForm &form_;
    VirtualClock &clock_;
    Session *session_;
    std::map<std::string, Control *> controls_;
    int64_t base_ = 0;
    size_t next_ = 0;
    int shots_ = 0;
};

// A replay played on the headless host: the game as the program starts it, with the replay's
// files beside it (and a silent sound library), then its inputs one by one at their times.
class ReplayPlayer {
  public:
    explicit ReplayPlayer(const ReplayFile &replay);
    ReplayPlayer(const ReplayPlayer &) = delete;
    ReplayPlayer &operator=(const ReplayPlayer &) = delete;

    // Plays the next input; false when none is left.
    bool step() { return feed_->step(); }
    // Plays an input that is not the replay's own (a scripted player's), at its time.
    void play(const ReplayEvent &e) { feed_->play(e); }
    // Plays what is left and lets the clock run to the recorded end.
    void finish();
    bool endsAsRecorded() const { return ModelDigest(form.Model) == replay_.endModel; }
    ReplaySummary summary() const;
    size_t played() const { return feed_->played(); }
    const ReplayFile &replay() const { return replay_; }

  private:
    ReplayFile replay_;
    ReplayFolder folder_;

  public:
    HeadlessHost host;
    Application app{host};
    TMainForm form{app};
    // Around the form when the recording had it (see ReplayFile::session).
    std::optional<Session> session;

  private:
    std::optional<ReplayFeed> feed_;
};

// Writes a replay's files into the current folder; a name that could leave it is refused.
void WriteReplayFiles(const ReplayFile &replay, const std::filesystem::path &folder);

// A replay file read whole, at most kMaxReplayBytes; FileError when it cannot be read.
ReplayFile ReadReplayFile(const std::string &file);

// `--replay FILE --verify`: plays it without a window as fast as it goes. Prints the level, the
// result, the time and the shots; 0 when it ends exactly as recorded, 1 when it does not, 2
// when the file is not a replay of this game.
int VerifyReplayFile(const std::string &file, std::ostream &out, std::ostream &err);

} // namespace kv
