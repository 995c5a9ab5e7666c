// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watching a replay in the game's own window: the replay's inputs fed to the game at their
// times, with its sounds and impacts, at 1x, 2x, 4x or 8x; paused, stepped one input at a time,
// a bar on the bottom frame that shows where it is; and the player taking over at any moment,
// when the replay stops feeding inputs and the level goes on from the model as it stands.
//
// The replay's clock is the timers' clock: while a replay is watched the watch moves it (k
// times the wall clock's time), exactly to each timer's deadline in turn, so that the game
// plays as it did however the window's frames fall. While it is watched the game takes no
// input of the player's: a cover keeps the mouse from it and the keys are the watch's.
#include "app/main_form.h"
#include "app/replay.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kv {

class ReplayRecorder;
class Session;

// The window's host with a clock that can be steered: it is the wall clock's (the real host's)
// until a replay is watched, then it moves only when told, and from where it stood goes on
// with the wall clock again. Everything else is the real host's.
class SteeredHost : public VirtualClock {
  public:
    explicit SteeredHost(Host &real) : real_(real) {}
    int64_t nowMs() const override { return steered_ ? now : real_.nowMs() + offset_; }
    void steer() {
        now = nowMs();
        steered_ = true;
    }
    void release() {
        offset_ = now - real_.nowMs();
        steered_ = false;
    }
    bool steered() const { return steered_; }

    bool hasWindow() const override { return real_.hasWindow(); }
    void showMessage(const std::string &text) override { real_.showMessage(text); }
    void messageRaised(const std::string &text) override { real_.messageRaised(text); }
    void setCursor(CursorKind k) override { real_.setCursor(k); }
    void reportCause(const std::string &line) override { real_.reportCause(line); }
    void filesWritten() override { real_.filesWritten(); }

  private:
    Host &real_;
    bool steered_ = false;
    int64_t offset_ = 0;
};

class ReplayWatch {
  public:
    static constexpr std::array<int, 4> kSpeeds{1, 2, 4, 8};
    // The most wall-clock time one wake plays: a window that stood still (a drag, a slow
    // frame) does not make the replay race to catch up.
    static constexpr int64_t kMostPerWakeMs = 100;
    // How often the window wakes while the replay runs, to move it on and redraw.
    static constexpr int kWakeMs = 15;

    // `clock` is the timers' clock, moved only by the watch while a replay is watched.
    ReplayWatch(TMainForm &form, VirtualClock &clock);
    ReplayWatch(const ReplayWatch &) = delete;
    ReplayWatch &operator=(const ReplayWatch &) = delete;
    ~ReplayWatch();

    // The session around the form, when there is one (the window's). A replay recorded with
    // the session is watched only with one, and one recorded without only without.
    Session *session = nullptr;
    // Given the continuation when the player takes over, and kept silent while watching.
    ReplayRecorder *recorder = nullptr;
    // The watch takes the timers' clock from the wall clock, and gives it back (the window's
    // host steers its clock so; a headless clock needs neither).
    std::function<void()> OnClockTaken, OnClockGiven;
    // The player took over (or the watch was stopped): the game is the player's again.
    std::function<void()> OnTakeOver;

    // Starts watching: the game as the replay starts it, at the clock's time now, paused
    // until the first wake. Throws ReplayFormatError for a replay this game cannot play here.
    void watch(const ReplayFile &replay);
    bool watching() const { return feed_.has_value(); }

    // The event loop woke at `wallMs` (the wall clock): the replay moves on by the time since
    // the last wake, times its speed, and every input due on the way is fed.
    void wake(int64_t wallMs);
    // How long the loop may sleep, given what the timers would have it sleep: while a replay
    // runs it wakes often, while it is paused or over it waits for the player.
    int waitMs(int computed) const;

    // The controls of the bar, also by keys: Space or P pauses and goes on, S or the Right
    // arrow steps to the next input (pausing first), 1 to 4 choose 1x, 2x, 4x, 8x, T or Return
    // takes over, Escape quits as it does between levels.
    void setSpeed(int k);
    int speed() const { return speed_; }
    void togglePause();
    bool paused() const { return paused_; }
    void step();
    void takeOver();
    // All inputs fed and the recorded end reached: the watch holds there.
    bool ended() const;
    // The replay's time now, and its length.
    int64_t position() const;
    int64_t length() const { return replay_.endTime; }

    // ---- the bar over the bottom frame, and the cover over everything else ----
    Image Cover{"ReplayCover"};
    Panel Bar{"ReplayBar"}; // its colour is the bar's frame
    Panel BarInner{"ReplayBarInner"};
    Label BarTitle{"ReplayBarTitle"};
    Label PauseButton{"ReplayPause"};
    Label StepButton{"ReplayStep"};
    std::array<Label, 4> SpeedButtons{Label{"Replay1x"}, Label{"Replay2x"}, Label{"Replay4x"},
                                      Label{"Replay8x"}};
    Label TakeOverButton{"ReplayTakeOver"};
    Gauge Progress{"ReplayProgress"};
    Label TimeText{"ReplayTime"};

  private:
    void keyDown(int key);
    void layOut();
    void showBar();
    // Feeds one input, with the game's own handlers in place of the watch's meanwhile.
    void feed(const std::function<void()> &play);
    void stop();

    TMainForm &form_;
    VirtualClock &clock_;
    ReplayFile replay_;
    std::unique_ptr<ReplayFolder> folder_;
    std::optional<ReplayFeed> feed_;
    std::function<void(int)> gameKeys_;
    std::function<void()> gameDeactivate_;
    int speed_ = 1;
    bool paused_ = false;
    std::optional<int64_t> lastWall_;
};

} // namespace kv
