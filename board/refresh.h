// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board refresh: brings the cells' pictures in step with their map characters and counts
// both sides. The game's refresh passes by the cells that no drawing rule fits; the plain pass
// tries every rule on every cell and is the reference that the refresh is held to.
#include "model/game_model.h"

namespace kv {

enum class RefreshPass {
    PassingCellsAtRest, // the game's refresh
    Plain,              // every rule tried on every cell
};

void RefreshBoard(GameModel &m, GameHost &host, RefreshPass pass = RefreshPass::PassingCellsAtRest);

} // namespace kv
