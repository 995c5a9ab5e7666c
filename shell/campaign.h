// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The campaign around the levels: a level's time and shots counted from its start, the records
// kept when it is won, the games counted when it ends, Try again after a Game Over, and the
// entries of the title screen. These read the clock the host plays on and take no random draw,
// so a game plays exactly as it would without them.
#include "model/game_model.h"

#include <string>
#include <vector>

namespace kv {

// A level start that succeeded: the level's figures count from now, and the title screen,
// Try again and the last win's record are put away.
void BeginLevelRun(GameModel &m, GameHost &host, int startedWith);
// A click that fired at the computer's half.
void CountShot(GameModel &m);
// The level was won: the games counted, the highest level reached, and, for a level of the
// campaign started from its start, its time and shots against the best so far. The host is
// given the new progress.
void RecordWin(GameModel &m, GameHost &host);
// The game was lost: the game counted, and the panel offers Try again.
void RecordLoss(GameModel &m, GameHost &host);
// Try again beside the Game Over panel: the lost level starts again as it was started.
void TryAgain(GameModel &m, GameHost &host);

// An entry of the title screen. A new kind of entry gets a Kind, its place in TitleEntries and
// its action in ChooseTitleEntry; the title screen shows whatever the list holds, in order.
// Continue and Level start a level through the one level start.
struct TitleEntry {
    enum class Kind { Continue, Level, Watch, Editor, OwnHeading, OwnLevel };
    Kind kind = Kind::Level;
    int level = 1;
    std::string text;
    std::string ownLevel; // an own level's name in the levels folder
};
// Continue at the highest level reached, then every level reached with its best time; when a
// level played before was recorded, the offer to watch it again. Then the editor, and under
// "Your levels" the own levels found (`own`, by name) with theirs.
std::vector<TitleEntry> TitleEntries(const Progress &p, const std::vector<std::string> &own = {},
                                     bool canWatch = false);
void ChooseTitleEntry(GameModel &m, GameHost &host, const TitleEntry &entry);

// "34.6 s", "1:12.0": a level's time as the panels show it.
std::string FormatPlayTime(int64_t ms);

} // namespace kv
