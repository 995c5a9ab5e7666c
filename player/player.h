// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player: the build tools, the cursor marker, and the click on the board.
#include "model/game_model.h"

namespace kv {

void ChooseTool(GameModel &m, GameHost &host, Tool tool);
// The mouse at (x, y) on the board: the marker follows it, onto the tile grid, and over the
// computer's half jumps around it by the player's aiming error.
void MoveMarker(GameModel &m, int x, int y);
// A click on the board: builds on the own half, fires at the computer's, once more than the
// player has cannons; a hit on the computer's gold house wins the level.
void ClickBoard(GameModel &m, GameHost &host);
void LevelWon(GameModel &m, GameHost &host);

} // namespace kv
