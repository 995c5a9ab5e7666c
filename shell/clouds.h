// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clouds drifting over the computer's side of the board from level 3 on.
#include "model/game_model.h"

namespace kv {

// New places and directions for the four clouds, and those of the level shown.
void PlaceClouds(GameModel &m);
// One step of every placed cloud, shown or not; each turns back at the edges of its path.
void MoveClouds(GameModel &m);
void HideClouds(GameModel &m);

} // namespace kv
