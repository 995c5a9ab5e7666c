// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/replay_watch.h"

#include "app/palette.h"
#include "app/replay_recorder.h"
#include "app/session.h"
#include "model/constants.h"
#include "platform/keys.h"

#include <algorithm>
#include <cstdio>

namespace kv {

namespace {

using palette::kReplayBarFrame;
using palette::kReplayBarInside;
using palette::kReplayButtonBack;
using palette::kReplayButtonChosen;
using palette::kWhite;

std::string seconds(int64_t ms) {
    char s[32];
    std::snprintf(s, sizeof s, "%lld:%02lld.%lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms / 100 % 10));
    return s;
}

void styleButton(Label &b, const char *caption, int x, int y, int w) {
    b.setBounds(x, y, w, 24);
    b.Caption = caption;
    b.FontPx = 14;
    b.Bold = true;
    b.Centered = true;
    b.Color = kWhite;
    b.BackColor = kReplayButtonBack;
    b.Cursor = CursorKind::Hand;
}

} // namespace

ReplayWatch::ReplayWatch(TMainForm &form, VirtualClock &clock) : form_(form), clock_(clock) {
    layOut();
}

ReplayWatch::~ReplayWatch() {
    if (watching())
        stop();
    form_.PanelMain.remove(Bar);
    form_.PanelMain.remove(Cover);
}

// The cover lies over the whole panel, so that no click or move of the player's reaches the
// game; the bar lies over the bottom frame, where the pause notice stands, the board in sight.
void ReplayWatch::layOut() {
    Panel &main = form_.PanelMain;
    Cover.setBounds(0, 0, main.Width, main.Height);
    Cover.Visible = false;
    main.add(Cover);

    const Panel &frame = form_.Panel4;
    const int w = 760, h = 84;
    Bar.setBounds(frame.Left + (frame.Width - w) / 2, frame.Top + 6, w, h);
    Bar.Color = kReplayBarFrame;
    Bar.Visible = false;
    main.add(Bar);
    BarInner.setBounds(2, 2, w - 4, h - 4);
    BarInner.Color = kReplayBarInside;
    Bar.add(BarInner);

    BarTitle.setBounds(10, 6, 200, 20);
    BarTitle.FontPx = 14;
    BarTitle.Bold = true;
    BarTitle.TransparentBack = true;
    BarTitle.Color = rgba(255, 214, 96);
    BarInner.add(BarTitle);
    TimeText.setBounds(520, 6, 226, 20);
    TimeText.FontPx = 14;
    TimeText.TransparentBack = true;
    TimeText.Color = rgba(176, 196, 176);
    BarInner.add(TimeText);
    Progress.setBounds(10, 30, 736, 10);
    Progress.MaxValue = 1000;
    Progress.ForeColor = kReplayBarFrame;
    Progress.BackColor = rgba(56, 72, 48);
    BarInner.add(Progress);

    styleButton(PauseButton, "Pause", 10, 48, 90);
    PauseButton.OnClick = [this] { togglePause(); };
    styleButton(StepButton, "Step", 106, 48, 70);
    StepButton.OnClick = [this] { step(); };
    static const char *const kSpeedNames[] = {"1x", "2x", "4x", "8x"};
    for (size_t i = 0; i < SpeedButtons.size(); ++i) {
        styleButton(SpeedButtons[i], kSpeedNames[i], 200 + static_cast<int>(i) * 56, 48, 50);
        SpeedButtons[i].OnClick = [this, i] { setSpeed(kSpeeds[i]); };
    }
    styleButton(TakeOverButton, "Take over", 616, 48, 130);
    TakeOverButton.OnClick = [this] { takeOver(); };
    for (Label *b : {&PauseButton, &StepButton, &SpeedButtons[0], &SpeedButtons[1],
                     &SpeedButtons[2], &SpeedButtons[3], &TakeOverButton})
        BarInner.add(*b);
}

void ReplayWatch::watch(const ReplayFile &replay) {
    if (replay.session != (session != nullptr))
        throw ReplayFormatError(replay.session
                                    ? "this replay was played with the game's session around it"
                                    : "this replay was played without the game's session; "
                                      "watch it with kelvarn --replay FILE");
    // A replay watched instead of another: the other stops first (its folder is left).
    if (watching())
        stop();
    // Everything that may refuse it comes before anything changes: the controls its inputs
    // name, its files.
    ReplayFeed(replay, form_.App, form_, clock_, session);
    const std::filesystem::path beside = std::filesystem::current_path();
    auto folder = std::make_unique<ReplayFolder>();
    WriteReplayFiles(replay, folder->path());
    // The sounds, for an activation meanwhile (a message box closed) that reads them anew.
    std::error_code ec;
    if (std::filesystem::exists(beside / "sndfx.sdl", ec) &&
        !std::filesystem::exists(folder->path() / "sndfx.sdl", ec))
        std::filesystem::copy_file(beside / "sndfx.sdl", folder->path() / "sndfx.sdl", ec);

    // The level that goes on is written, and nothing is recorded while the replay plays.
    if (recorder) {
        recorder->close();
        recorder->suspend(true);
    }
    if (session)
        session->resume();
    if (OnClockTaken)
        OnClockTaken();
    replay_ = replay;
    // The replay's level files, as the game reads them: in a folder of their own, the
    // current one while the replay plays.
    folder_ = std::move(folder);
    feed_.emplace(replay_, form_.App, form_, clock_, session);
    TimerSet &timers = form_.App.timers();
    if (timers.paused())
        timers.resume();
    if (replay_.fresh) {
        // A new game, as the program starts one: no level runs, no timer of the game's.
        const std::vector<int> *draws = form_.Model.rng.requests;
        form_.Model = GameModel{};
        form_.Model.rng.requests = const_cast<std::vector<int> *>(draws);
        const std::pair<Timer *, int> gameTimers[] = {
            {&form_.Timerrita, rules::kRefreshMs},
            {&form_.TimerDator, rules::kFirstComputerTickMs},
            {&form_.TimerDatorbygger, rules::kFirstFiringToggleMs},
            {&form_.TimerCloud, rules::kCloudStepMs}};
        for (const auto &[t, interval] : gameTimers) {
            t->setEnabled(false);
            t->setInterval(interval);
        }
        form_.StopImpacts();
        form_.InitGame();
    }
    // The keys are the watch's, and a window that loses the keyboard does not pause the game.
    gameKeys_ = form_.App.OnKeyDown;
    gameDeactivate_ = form_.App.OnDeactivate;
    form_.App.OnKeyDown = [this](int key) { keyDown(key); };
    form_.App.OnDeactivate = nullptr;
    feed([&] { feed_->start(); });
    paused_ = false;
    lastWall_.reset();
    Cover.Visible = true;
    Bar.Visible = true;
    showBar();
}

void ReplayWatch::feed(const std::function<void()> &play) {
    // Neither takes the mouse meanwhile; Enabled does not show, so nothing is drawn anew.
    Cover.Enabled = false;
    Bar.Enabled = false;
    auto watchKeys = std::move(form_.App.OnKeyDown);
    form_.App.OnKeyDown = gameKeys_;
    struct Restore {
        ReplayWatch &w;
        std::function<void(int)> keys;
        ~Restore() {
            // A key of the replay's may have closed the window: nothing to watch then.
            w.form_.App.OnKeyDown = std::move(keys);
            w.Cover.Enabled = true;
            w.Bar.Enabled = true;
        }
    } restore{*this, std::move(watchKeys)};
    play();
}

void ReplayWatch::wake(int64_t wallMs) {
    if (!watching())
        return;
    const int64_t since =
        lastWall_ ? std::clamp<int64_t>(wallMs - *lastWall_, 0, kMostPerWakeMs) : 0;
    lastWall_ = wallMs;
    if (paused_ || ended()) {
        showBar();
        return;
    }
    const int64_t target = std::min(feed_->position() + since * speed_, replay_.endTime);
    while (!feed_->done() && feed_->nextTime() <= target && !form_.App.closed())
        feed([&] { feed_->step(); });
    feed([&] { feed_->advanceTo(target); });
    if (ended())
        form_.DGCAudio1.setPaused(false);
    showBar();
}

int ReplayWatch::waitMs(int computed) const {
    if (!watching())
        return computed;
    return paused_ || ended() ? -1 : kWakeMs;
}

void ReplayWatch::keyDown(int key) {
    switch (key) {
    case kKeySpace:
    case kKeyP:
    case kKeyPause:
        togglePause();
        break;
    case kKeyS:
    case kKeyRight:
        step();
        break;
    case kKey1:
    case kKey2:
    case kKey3:
    case kKey4:
        setSpeed(kSpeeds[static_cast<size_t>(key - kKey1)]);
        break;
    case kKeyT:
    case kKeyReturn:
        takeOver();
        break;
    case kKeyEscape:
        form_.App.close();
        break;
    default:
        break;
    }
}

void ReplayWatch::setSpeed(int k) {
    if (std::find(kSpeeds.begin(), kSpeeds.end(), k) == kSpeeds.end())
        return;
    speed_ = k;
    showBar();
}

void ReplayWatch::togglePause() {
    if (!watching())
        return;
    paused_ = !paused_;
    // The sounds hold with the replay's clock.
    form_.DGCAudio1.setPaused(paused_);
    showBar();
}

// The next input, played at once: the clock runs to its time, and the replay waits there.
void ReplayWatch::step() {
    if (!watching())
        return;
    if (!paused_)
        togglePause();
    if (!feed_->done())
        feed([&] { feed_->step(); });
    else
        feed([&] { feed_->advanceTo(replay_.endTime); });
    showBar();
}

bool ReplayWatch::ended() const {
    return watching() && feed_->done() && feed_->position() >= replay_.endTime;
}

int64_t ReplayWatch::position() const {
    return watching() ? feed_->position() : 0;
}

// The replay stops feeding; the game goes on from the model as it stands, the player's. A
// replay played with the session goes on being recorded as a replay of its own: its start and
// the inputs played so far, then the player's.
void ReplayWatch::takeOver() {
    if (!watching())
        return;
    const size_t played = feed_->played();
    const int64_t start = clock_.now - feed_->position();
    const bool continued = replay_.session;
    stop();
    if (recorder && continued)
        recorder->continueFrom(replay_, played, start);
    if (OnTakeOver)
        OnTakeOver();
    // The window shows the game as the player's again (and what follows every handler runs).
    form_.UpdateControls();
}

void ReplayWatch::stop() {
    form_.App.OnKeyDown = gameKeys_;
    form_.App.OnDeactivate = gameDeactivate_;
    gameKeys_ = nullptr;
    gameDeactivate_ = nullptr;
    feed_.reset();
    folder_.reset(); // the current folder is the player's again
    Cover.Visible = false;
    Bar.Visible = false;
    form_.DGCAudio1.setPaused(false);
    if (recorder)
        recorder->suspend(false);
    if (OnClockGiven)
        OnClockGiven();
}

void ReplayWatch::showBar() {
    if (!watching())
        return;
    const int64_t at = feed_->position();
    BarTitle.Caption = ended() ? "Replay: the end" : paused_ ? "Replay: paused" : "Replay";
    PauseButton.Caption = paused_ || ended() ? "Play" : "Pause";
    for (size_t i = 0; i < SpeedButtons.size(); ++i) {
        const bool chosen = kSpeeds[i] == speed_;
        SpeedButtons[i].BackColor = chosen ? kReplayButtonChosen : kReplayButtonBack;
        SpeedButtons[i].Color = chosen ? kReplayBarInside : kWhite;
    }
    TimeText.Caption =
        seconds(at) + " / " + seconds(replay_.endTime) + "   " + std::to_string(speed_) + "x";
    TimeText.Centered = false;
    Progress.setProgress(replay_.endTime > 0
                             ? static_cast<int>(at * Progress.MaxValue / replay_.endTime)
                             : Progress.MaxValue.value());
}

} // namespace kv
