// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yes/no questions of the game commands.
#include "model/game_model.h"

namespace kv {

// Shows question `q` on the panel with its Yes and No buttons. While it shows, the panel takes
// no clicks, so that beside its label and buttons the board still takes the mouse.
void AskQuestion(GameModel &m, GameHost &host, Question q);
void HideQuestion(GameModel &m);

} // namespace kv
