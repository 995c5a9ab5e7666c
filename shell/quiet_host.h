// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A host that runs the rules over a model and shows nothing: no sound, no impact, no timer, no
// file. For drawing and counting a board outside a game (the level check, the editor).
#include "model/game_model.h"

namespace kv {

class QuietHost : public GameHost {
  public:
    void RestartSound(int) override {}
    void PlaySound(int) override {}
    void LoopSound(int) override {}
    void StopSound(int) override {}
    void ShowImpact(int, int, ImpactKind) override {}
    void StopImpacts() override {}
    void EnableTimer(GameTimer, bool) override {}
    void SetTimerInterval(GameTimer, int) override {}
    LevelText ReadLevel(const std::string &) override { return {}; }
    void LevelFailed(const std::string &, const std::string &) override {}
    int64_t PlayClockMs() override { return 0; }
    void KeepProgress(const Progress &) override {}
};

// Draws the board's map afresh, as a level start does, and refreshes it twice, as the game
// has by its second refresh: the pictures and the counts are then those of play.
void DrawAsInPlay(GameModel &m);

} // namespace kv
