// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless/headless_game.h"

#include "board/level.h"
#include "board/refresh.h"
#include "model/constants.h"
#include "opponent/opponent.h"
#include "platform/text_lines.h"
#include "player/player.h"
#include "shell/campaign.h"
#include "shell/clouds.h"

#include <exception>

namespace kv {

// The members are built in the order the header declares them: the clock, then the timer set that
// reads it, then the timers that join the set. Destruction runs the other way, so the timers go
// while their set still exists.
HeadlessGame::HeadlessGame(uint64_t seed)
    : refresh_(std::make_unique<Timer>(timers_, "Timerrita", rules::kRefreshMs)),
      computer_(std::make_unique<Timer>(timers_, "TimerDator", rules::kFirstComputerTickMs)),
      firing_(std::make_unique<Timer>(timers_, "TimerDatorbygger", rules::kFirstFiringToggleMs)),
      clouds_(std::make_unique<Timer>(timers_, "TimerCloud", rules::kCloudStepMs)) {
    model.rng.seed(seed);
    // Going through run keeps an exception thrown by a rule from escaping into advance, which
    // would leave the clock short of its target.
    refresh_->OnTimer = [this] { run([this] { RefreshBoard(model, *this); }); };
    computer_->OnTimer = [this] { run([this] { ComputerTick(model, *this); }); };
    firing_->OnTimer = [this] { run([this] { FiringRhythm(model, *this); }); };
    clouds_->OnTimer = [this] { run([this] { MoveClouds(model); }); };
}

HeadlessGame::~HeadlessGame() = default;

// A failure ends the handler where it happens and the game goes on, as in the window.
template <class Rule> void HeadlessGame::run(Rule &&rule) {
    try {
        rule();
    } catch (const std::exception &e) {
        // Whatever the rule changed before it threw stays changed; nothing is rolled back.
        failures_.push_back(e.what());
    }
}

void HeadlessGame::setLevel(int number, std::string text) {
    files_["b" + std::to_string(number) + ".qwe"] = std::move(text);
}

void HeadlessGame::startLevel(int number) {
    run([&] { StartLevel(model, *this, number); });
}

// From 100, advance(50) aims at 150: a timer due at 120 runs with the clock at 120, one due at 150
// still runs, and one due at 151 waits for a later call.
void HeadlessGame::advance(int64_t ms) {
    const int64_t target = clock_.now + ms;
    while (true) {
        const int64_t d = timers_.nextDeadline();
        if (d < 0 || d > target)
            break;
        // A deadline already passed runs at the present time, so the clock is not turned back for
        // it.
        if (d > clock_.now)
            clock_.now = d;
        // The set is asked afresh after each handler, because a handler can switch timers on or
        // off or change their intervals.
        while (Timer *t = timers_.nextDue(clock_.now)) {
            auto h = t->OnTimer;
            timers_.fire(*t, h);
        }
    }
    clock_.now = target;
}

void HeadlessGame::moveMouse(int x, int y) {
    if (model.playing)
        run([&] { MoveMarker(model, x, y); });
}

void HeadlessGame::click() {
    if (!model.playing)
        return;
    // Noted before the rule runs, so the entry has the marker as it stood at the click and remains
    // even if the rule throws.
    inputs_.push_back({clock_.now, true, model.marker.left});
    run([&] { ClickBoard(model, *this); });
}

void HeadlessGame::chooseTool(Tool t) {
    // Tools depend on gameOn, whereas board clicks and mouse moves depend on playing.
    if (!model.gameOn)
        return;
    inputs_.push_back({clock_.now, false, 0});
    run([&] { ChooseTool(model, *this, t); });
}

void HeadlessGame::continueToNextLevel() {
    run([&] { ContinueFromPanel(model, *this); });
}

void HeadlessGame::tryAgain() {
    run([&] { TryAgain(model, *this); });
}

Timer &HeadlessGame::timer(GameTimer t) {
    switch (t) {
    case GameTimer::Refresh:
        return *refresh_;
    case GameTimer::Computer:
        return *computer_;
    case GameTimer::Firing:
        return *firing_;
    case GameTimer::Clouds:
        break;
    }
    return *clouds_;
}

void HeadlessGame::EnableTimer(GameTimer t, bool on) {
    timer(t).setEnabled(on);
}

void HeadlessGame::SetTimerInterval(GameTimer t, int ms) {
    timer(t).setInterval(ms);
}

LevelText HeadlessGame::ReadLevel(const std::string &file) {
    LevelText out;
    const auto it = files_.find(file);
    if (it == files_.end()) {
        // A missing level is reported in the result, not thrown; read is set only on the path that
        // found the text.
        out.errorFile = file;
        out.errorReason = "No such file or directory";
        return out;
    }
    TextLines text;
    text.setText(it->second);
    out.lines = text.lines();
    out.endsWithBreak = text.endsWithBreak();
    out.read = true;
    return out;
}

void HeadlessGame::LevelFailed(const std::string &file, const std::string &reason) {
    failures_.push_back(file + ": " + reason);
}

} // namespace kv
