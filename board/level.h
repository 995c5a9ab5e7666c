// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level start, the panel that offers the next level, and the end of play.
#include "model/game_model.h"

#include <string>

namespace kv {

// Starts level `number` from the file b<number>.qwe (0: the saved game). A file that cannot be
// read or is no level is reported to the host, and the game is left with no level running.
void StartLevel(GameModel &m, GameHost &host, int number);
// Starts the player's own level from `file`, whose wins are kept by the name `own`
// (Campaign::ownLevel) and reach no level of the campaign.
void StartOwnLevel(GameModel &m, GameHost &host, const std::string &file, const std::string &own);
// A click on the level-end panel: starts the level it offers, unless it shows a question.
void ContinueFromPanel(GameModel &m, GameHost &host);
// The end of a level, won or lost: clouds hidden, the four timers stopped, the board ignoring
// the mouse, bright frames.
void StopPlay(GameModel &m, GameHost &host);

} // namespace kv
