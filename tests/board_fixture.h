#pragma once
// Small hand-drawn maps for the board tests: an all-ground map on which a test draws the few
// cells it is about, written as b<n>.qwe and started as a real level.
#include "tests/test_support.h"

#include <string>
#include <vector>

namespace kv::test {

struct BoardMap {
    std::vector<std::string> rows = std::vector<std::string>(30, std::string(50, 'X'));

    // Writes `lines` with their first character at (row, col); rows and columns count from 1.
    BoardMap& put(int row, int col, const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i)
            rows[static_cast<size_t>(row - 1) + i].replace(static_cast<size_t>(col - 1), lines[i].size(), lines[i]);
        return *this;
    }
    // A 2 x 2 block of `industry` with its top-left at (row, col), inside a full ring of `wall`.
    BoardMap& cannon(int row, int col, char wall = '1', char industry = '2') {
        const std::string w(4, wall);
        const std::string mid = std::string(1, wall) + industry + industry + wall;
        return put(row - 1, col - 1, {w, mid, mid, w});
    }
    char& at(int row, int col) { return rows[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)]; }
};

// A game with the map started as level `number` (file b<number>.qwe, line 0 `line0`).
inline void startMap(Game& g, const BoardMap& map, int number = 1, const std::string& line0 = "") {
    g.dir.write("b" + std::to_string(number) + ".qwe", levelText(line0.empty() ? std::to_string(number) : line0, map.rows));
    g.form.StartLevel(number);
}

// Changes one map character in the map text as the game's rules do (the row written back whole).
inline void setMap(TMainForm& f, int row, int col, char ch) {
    std::string s = f.ReadRow(row);
    s[static_cast<size_t>(col - 1)] = ch;
    f.WriteRow(row, s);
}

inline TBoardCell& cellAt(TMainForm& f, int row, int col) { return f.Cell(TMainForm::CellNumber(row, col)); }

// Stops the computer's and the clouds' timers, so that advancing the clock runs only the refresh.
inline void onlyRefreshTimer(TMainForm& f) {
    for (Timer* t : {&f.TimerDator, &f.TimerDatorbygger, &f.TimerCloud}) t->setEnabled(false);
}

} // namespace kv::test
