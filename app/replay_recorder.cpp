// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/replay_recorder.h"

#include "app/session.h"

#include "board/level_format.h"
#include "model/constants.h"
#include "shell/save_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

namespace kv {

// Turns the form's input, level-read and clock-skip hooks into replay files, one for each level
// start. An input passes through onInput, which notes its time and target, then perhaps
// onLevelRead, which captures the state and file the level starts from, and last onInputDone,
// which either appends the input to the current recording or ends that recording and begins the
// next. The clock is absolute, while stored event times count from start_. Saving always writes
// the recording whole, so a file on disk can be played at any stage.
ReplayRecorder::ReplayRecorder(TMainForm &form, std::filesystem::path folder)
    : Report([](const std::string &line) { std::fprintf(stderr, "kelvarn: %s\n", line.c_str()); }),
      form_(form), folder_(std::move(folder)) {
    form_.App.OnInput = [this](Control *c, bool click, int x, int y) { onInput(c, click, x, y); };
    form_.App.OnInputDone = [this] { onInputDone(); };
    form_.App.OnClockSkipped = [this](int64_t from, int64_t to) {
        if (!recording_)
            return;
        // Time the clock jumped over becomes a pause and a resume: with start_ 1000, a skip from
        // 4000 to 9000 is stored as 3000 and 8000.
        add({from - start_, ReplayEvent::Kind::Pause, {}, 0, 0});
        add({to - start_, ReplayEvent::Kind::Resume, {}, 0, 0});
    };
    form_.OnLevelRead = [this](const std::string &file) { onLevelRead(file); };
}

ReplayRecorder::~ReplayRecorder() {
    // The hooks capture this, so they are taken off the form before the recorder goes; close()
    // then writes what is still being recorded.
    form_.App.OnInput = nullptr;
    form_.App.OnInputDone = nullptr;
    form_.App.OnClockSkipped = nullptr;
    form_.OnLevelRead = nullptr;
    close();
}

void ReplayRecorder::onInput(Control *c, bool click, int x, int y) {
    // Both flags are cleared before the early returns, so an ignored input leaves pending_ false
    // and onInputDone does nothing for it.
    pending_ = false;
    levelRead_ = false;
    if (suspended_)
        return;
    // A null control means a key, whose code is in x.
    if (c ? ignored_.count(c) != 0 : ignoredKeys_.count(x) != 0)
        return;
    event_ = ReplayEvent{inputTime(), ReplayEvent::Kind::Key, {}, x, y};
    if (c) {
        event_.kind = click ? ReplayEvent::Kind::Click : ReplayEvent::Kind::Move;
        event_.control = c->Name;
    }
    // Only a click starts a level; the model as it stood before it ends the last recording.
    if (click)
        before_ = ModelDigest(form_.Model);
    pending_ = true;
}

void ReplayRecorder::onLevelRead(const std::string &file) {
    if (suspended_)
        return;
    levelRead_ = true;
    // Taken while the level is being read, since the input's handler may change the model further
    // before onInputDone runs.
    startState_ = CaptureReplayState(form_);
    startFile_ = file;
    startBytes_.clear();
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::string bytes;
        // One byte more than the limit is asked for, so a file that is too large shows by its size
        // and onInputDone starts no recording for it.
        bytes.resize(kMaxLevelFileBytes + 1);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(in.gcount()));
        startBytes_ = std::move(bytes);
    }
}

void ReplayRecorder::onInputDone() {
    if (!pending_)
        return;
    pending_ = false;
    if (levelRead_) {
        levelRead_ = false;
        if (recording_) {
            // The input that started the next level belongs to it, not to the level before.
            current_.endModel = before_;
            const int64_t at = event_.time;
            recording_ = false;
            current_.endTime = std::max(
                at - start_, current_.events.empty() ? int64_t{0} : current_.events.back().time);
            try {
                AtomicFileWriter().write(file_.string(), WriteReplay(current_));
            } catch (const std::exception &e) {
                if (!reported_ && Report)
                    Report(std::string("replay not saved: ") + e.what());
                reported_ = true;
            }
        }
        if (form_.Model.playing && startBytes_.size() <= kMaxLevelFileBytes)
            begin(event_.time);
        return;
    }
    if (!recording_)
        return;
    ReplayEvent e = event_;
    // From absolute to replay time; begin() needs the absolute one, so event_ itself stays
    // unchanged.
    e.time -= start_;
    add(std::move(e));
    // Checked only after a recorded input, so a stretch without input brings no rewrite.
    if (now() - lastWrite_ >= kRewriteMs)
        write(now());
}

void ReplayRecorder::begin(int64_t at) {
    recording_ = true;
    start_ = at;
    lastWrite_ = at;
    current_ = ReplayFile{};
    current_.rules = rules::kRulesVersion;
    // ReplayWatch::watch refuses a replay whose session flag does not match its own surroundings.
    current_.session = true;
    current_.state = startState_;
    current_.files = {{startFile_, startBytes_}};
    // b3.qwe: level file 3 (0 is the saved game).
    current_.startLevel = std::atoi(startFile_.c_str() + 1);
    file_ = newFile();
    // Written at once, with no events and an end time of 0, so the file exists before the level's
    // first input.
    write(at);
    keepNewest();
}

// One file per level played, named for when it began; the names sort as the times do.
std::filesystem::path ReplayRecorder::newFile() const {
    const std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    const std::string level =
        form_.Model.levelShown ? std::to_string(*form_.Model.levelShown) : "0";
    std::filesystem::path file;
    for (int n = 0;; ++n) {
        char count[8];
        std::snprintf(count, sizeof count, "%02d", n);
        file = folder_ / (std::string(stamp) + "-" + count + "-level" + level + ".replay");
        if (!std::filesystem::exists(file) || n == 99)
            break;
    }
    return file;
}

void ReplayRecorder::keepNewest() {
    std::error_code ec;
    std::vector<std::filesystem::path> all;
    for (const auto &entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.path().extension() == ".replay")
            all.push_back(entry.path());
    std::sort(all.begin(), all.end());
    // Names sort oldest first: of 53 files, indexes 0 to 2 go. Adding kKept to i, not subtracting
    // it from the size, keeps the unsigned arithmetic from wrapping when there are fewer than 50.
    for (size_t i = 0; i + kKept < all.size(); ++i)
        std::filesystem::remove(all[i], ec);
}

void ReplayRecorder::continueFrom(const ReplayFile &replay, size_t played, int64_t start) {
    // Must come first: it writes the old recording through current_ and file_, which are replaced
    // below.
    close();
    suspended_ = false;
    pending_ = false;
    recording_ = true;
    start_ = start;
    lastWrite_ = now();
    current_ = replay;
    // Inputs of the replay that were not played are cut off; the player's are appended after the
    // last one played.
    current_.events.resize(std::min(played, current_.events.size()));
    file_ = newFile();
    write(now());
    keepNewest();
}

void ReplayRecorder::add(ReplayEvent e) {
    // Event times never go backwards: an input placed at 1199 after one stored at 1200 is stored
    // at 1200 too.
    if (!current_.events.empty())
        e.time = std::max(e.time, current_.events.back().time);
    current_.events.push_back(std::move(e));
}

void ReplayRecorder::attach(Session &session) {
    for (const Control *c : {static_cast<const Control *>(&session.PausedNotice),
                             static_cast<const Control *>(&session.PausedInner),
                             static_cast<const Control *>(&session.PausedText),
                             static_cast<const Control *>(&session.PausedHint)})
        ignore(*c);
    for (int key : {kKeyP, kKeyPause, kKeyM})
        ignoreKey(key);
    session.OnPauseChanged = [this](bool paused) { pauseChanged(paused); };
}

int64_t ReplayRecorder::inputTime() const {
    const int64_t t = now();
    const int64_t d = form_.App.timers().nextDeadline();
    // With a timer due at 1000 and the clock at 1003, the input is placed at 999. A negative
    // deadline leaves the clock's time as it is.
    return d >= 0 && d <= t ? d - 1 : t;
}

void ReplayRecorder::pauseChanged(bool paused) {
    if (recording_)
        add({inputTime() - start_,
             paused ? ReplayEvent::Kind::Pause : ReplayEvent::Kind::Resume,
             {},
             0,
             0});
}

// Written whole: the inputs so far, the time and the model as they stand now.
void ReplayRecorder::write(int64_t endAt) {
    const TimerSet &timers = form_.App.timers();
    // A timer already due has not yet run: the recording ends before it.
    if (const int64_t d = timers.nextDeadline(); d >= 0 && d <= endAt)
        endAt = d - 1;
    // The end is never earlier than the last input, even when a due timer has pulled endAt back.
    current_.endTime = std::max(endAt - start_,
                                current_.events.empty() ? int64_t{0} : current_.events.back().time);
    current_.endModel = ModelDigest(form_.Model);
    // Set before the attempt, so after a failed write the next input does not try again at once
    // but waits out kRewriteMs.
    lastWrite_ = now();
    try {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        AtomicFileWriter().write(file_.string(), WriteReplay(current_));
    } catch (const std::exception &e) {
        if (!reported_ && Report)
            Report(std::string("replay not saved: ") + e.what());
        // Never reset, so one recorder reports one failure at most; recording itself goes on.
        reported_ = true;
    }
}

void ReplayRecorder::close() {
    if (!recording_)
        return;
    write(now());
    recording_ = false;
}

std::string NewestReplay(const std::filesystem::path &folder) {
    std::error_code ec;
    // Empty compares less than any path, so the first match replaces it, and a folder that cannot
    // be opened gives "". All paths share the folder's prefix, so the file names decide.
    std::string newest;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".replay" && entry.is_regular_file(ec) &&
            entry.path().string() > newest)
            newest = entry.path().string();
    return newest;
}

} // namespace kv
