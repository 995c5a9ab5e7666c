// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer: its turn, its firing rhythm, its building, and the end of a lost game.
#include "model/game_model.h"

namespace kv {

// One tick: one to six passes, each aiming, sweeping the board (crumbling, the shot, building)
// and refreshing; then the player may have lost.
void ComputerTick(GameModel &m, GameHost &host);
// The firing window opens and closes.
void FiringRhythm(GameModel &m, GameHost &host);
void GameOver(GameModel &m, GameHost &host);

namespace opponent {
// Places a cannon block or a single piece on build cell n, if the rules allow.
void Build(GameModel &m, GameHost &host, int n);
} // namespace opponent

} // namespace kv
