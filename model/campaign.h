// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game keeps around its levels: the player's progress from one run of the game to the
// next, the figures of the level being played, and what the title screen, the won level's
// panel and the Game Over panel offer. None of it is read by a rule of play.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kv {

// The file the progress is kept in, beside the saved game b0.qwe.
inline constexpr const char *kProgressFileName = "kelvarn-progress.txt";
// The own level tried from the editor before it was saved: its wins keep no record.
inline constexpr const char *kUnsavedOwnLevel = "-";

// The best a level has been won in, each figure from whichever win was best at it.
struct LevelBest {
    int64_t timeMs = 0;
    int shots = 0;
    bool operator==(const LevelBest &) const = default;
};

// The player's progress, kept in a file beside the saved game.
struct Progress {
    int highestLevel = 1; // the highest level reached by winning the one before (1 to 10)
    int gamesPlayed = 0;  // levels played to their end, won or lost
    int gamesWon = 0;
    std::map<int, LevelBest> best; // by level, 1 to 10: only levels won
    // The player's own levels won, by file name.
    std::map<std::string, LevelBest> ownBest;
    bool operator==(const Progress &) const = default;
};

// The level being played, counted from its start.
struct LevelRun {
    int64_t startMs = 0; // the host's play clock at the level start
    int shots = 0;       // clicks that fired at the computer's half
    // The number the level was started with (0: the saved game), for Try again.
    int startedWith = 0;
    // The player's own level's file, for Try again.
    std::string ownFile;
    // Its figures go into the records: a level file of the campaign, started from its start.
    bool recorded = false;
};

// What the panel of a won level shows beside its text.
struct WinRecord {
    bool shown = false;
    bool recorded = false; // false: a saved game's level, whose figures are not comparable
    int64_t timeMs = 0;
    int shots = 0;
    LevelBest best; // the best so far, this win included
    bool newBestTime = false;
    bool newBestShots = false;
};

struct Campaign {
    Progress progress;
    LevelRun run;
    WinRecord lastWin;
    // The title screen over the idle board, before the first level.
    bool titleShown = false;
    // The Game Over panel offers to start the lost level again.
    bool tryAgainOffered = false;
    // The own levels found in the levels folder, by name, for the title screen.
    std::vector<std::string> ownLevels;
    // The level editor is open over the idle board (app/editor_view.cpp).
    bool editorShown = false;
    // The player's own level being played (its file), whose win goes into ownBest and
    // reaches no level of the campaign; empty for the campaign's levels.
    std::string ownLevel;
};

} // namespace kv
