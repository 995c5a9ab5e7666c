// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game without a window: the model, the rules and a clock of its own, with the level files
// held in memory. The timers run as the window's do, in the same order, so a seed and the same
// inputs play the same game as in the window. For the balance tool, benchmarks and fuzzing.
#include "model/game_model.h"
#include "platform/timer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class HeadlessGame : public GameHost {
  public:
    explicit HeadlessGame(uint64_t seed);
    HeadlessGame(const HeadlessGame &) = delete;
    HeadlessGame &operator=(const HeadlessGame &) = delete;
    ~HeadlessGame() override;

    GameModel model;

    // The text of level file b<number>.qwe (0: the saved game).
    void setLevel(int number, std::string text);
    void startLevel(int number);
    // Moves the clock on by `ms`, running every timer that falls due on the way.
    void advance(int64_t ms);
    int64_t now() const { return clock_.now; }
    // The mouse moved to (x, y) on the board, then clicked there; both only while a level runs.
    void moveMouse(int x, int y);
    void click();
    void chooseTool(Tool t);
    // The panel offers the next level: take it.
    void continueToNextLevel();

    bool levelWon() const {
        return !model.playing && model.panel.shown && model.panel.text != "Game Over";
    }
    bool levelLost() const {
        return !model.playing && model.panel.shown && model.panel.text == "Game Over";
    }
    // The clicks the game took, on the board or a tool button, with the time and, for the
    // board, where the marker stood.
    struct Input {
        int64_t at;
        bool onBoard;
        int markerLeft;
    };
    const std::vector<Input> &inputs() const { return inputs_; }
    // Sounds started (RestartSound, PlaySound, LoopSound) since the game began, in order.
    const std::vector<int> &soundsStarted() const { return sounds_; }
    // What a level start or a handler reported as going wrong.
    const std::vector<std::string> &failures() const { return failures_; }

    // GameHost
    void RestartSound(int k) override { sounds_.push_back(k); }
    void PlaySound(int k) override { sounds_.push_back(k); }
    void LoopSound(int k) override { sounds_.push_back(k); }
    void StopSound(int) override {}
    void ShowImpact(int, int, ImpactKind) override {}
    void StopImpacts() override {}
    void EnableTimer(GameTimer t, bool on) override;
    void SetTimerInterval(GameTimer t, int ms) override;
    LevelText ReadLevel(const std::string &file) override;
    void LevelFailed(const std::string &file, const std::string &reason) override;
    int64_t PlayClockMs() override { return clock_.now; }
    // The progress stays in the model; the last one kept is here.
    void KeepProgress(const Progress &p) override { kept_ = p; }
    const Progress &progressKept() const { return kept_; }
    void tryAgain();

  private:
    struct ManualClock : Clock {
        int64_t nowMs() const override { return now; }
        int64_t now = 0;
    };
    Timer &timer(GameTimer t);
    template <class Rule> void run(Rule &&rule);

    ManualClock clock_;
    TimerSet timers_{clock_};
    // Created in the window's order, which breaks ties between timers due at the same time.
    std::unique_ptr<Timer> refresh_, computer_, firing_, clouds_;
    std::map<std::string, std::string> files_;
    std::vector<int> sounds_;
    std::vector<Input> inputs_;
    std::vector<std::string> failures_;
    Progress kept_;
};

} // namespace kv
