// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Board tests start hand-drawn maps as real levels and look at single cells.
#include "tests/test_support.h"

#include <string>
#include <vector>

namespace kv::test {

// A game with the map started as level `number` (file b<number>.qwe, line 0 `line0`).
inline void startMap(Game &g, const LevelMap &map, int number = 1, const std::string &line0 = "") {
    g.dir.write("b" + std::to_string(number) + ".qwe",
                levelText(line0.empty() ? std::to_string(number) : line0, map.rows));
    g.form.StartLevel(number);
}

// Changes one map character of the board, as the game's rules do.
inline void setMap(TMainForm &f, int row, int col, char ch) {
    f.Model.board.setMap(row, col, static_cast<MapChar>(ch));
}

inline TBoardCell &cellAt(TMainForm &f, int row, int col) {
    return f.Model.board.at(row, col);
}
inline char codeAt(TMainForm &f, int row, int col) {
    return static_cast<char>(cellAt(f, row, col).Code);
}
inline char shownAt(TMainForm &f, int row, int col) {
    return static_cast<char>(cellAt(f, row, col).Shown);
}
// The picture a cell's tile shows.
inline PictureRef tileAt(TMainForm &f, int row, int col) {
    return f.Tile(CellNumber(row, col)).Picture;
}

// Stops the computer's and the clouds' timers, so that advancing the clock runs only the refresh.
inline void onlyRefreshTimer(TMainForm &f) {
    for (Timer *t : {&f.TimerDator, &f.TimerDatorbygger, &f.TimerCloud})
        t->setEnabled(false);
}

} // namespace kv::test
