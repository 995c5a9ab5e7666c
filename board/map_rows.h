// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map text as the rules read and change it. Lines 0 (the level number) to 33 are read, each
// cut to 51 characters like every row the game handles; rules change map characters here and the
// changed lines go back whole when the pass is done. A character the text lacks (line 0 past the
// number, lines after row 30, a short row, anything off the board) reads as open ground, and
// nothing is ever written off the board.
#include "board/board.h"
#include "platform/text_lines.h"

#include <array>

namespace kv {

class MapRows {
  public:
    static constexpr int kLastLine = kRows + 3;

    explicit MapRows(const TextLines &map);

    // The map character of a board position; open ground off the board. Rows 0 to 32 and
    // columns 0 to 52 may be asked for, enough for the ring round any cell.
    char cell(int row, int col) const { return grid_[row][col]; }
    // Character `col` of line `line` of the map text, as far as it was read; open ground where
    // the text has none.
    char line(int line, int col) const;

    // Changes a board position's map character; off the board, or past the end of a short
    // row, nothing changes.
    void set(int row, int col, char ch);

    // Lines first..last go back whole: those a rule changed, and those the cut shortens. A line
    // the map text lacks stays missing. The player's click writes back rows 1 to 30, the
    // computer's pass every line it read.
    void writeBack(TextLines &map, int first = 0, int last = kLastLine) const;

  private:
    struct Line {
        std::array<char, kRowText> text{};
        int length = -1; // -1: the map text has no such line
        bool changed = false;
        bool cut = false;
    };
    std::array<Line, kLastLine + 1> lines_;
    char grid_[kRows + 3][kCols + 3];
};

// The four neighbours that the building rules look at: left and right are the Codes of the cells
// before and after in the board's order (column 1 sees the last cell of the row above), above and
// below the map characters in the same column (row 1 sees the level-number line). The cells
// before 1 and after 1500 count as open ground.
struct Neighbours {
    char left, right, above, below;

    bool any(char ch) const { return left == ch || right == ch || above == ch || below == ch; }
    bool all(char ch) const { return left == ch && right == ch && above == ch && below == ch; }
};

Neighbours NeighboursOf(const std::array<TBoardCell, kCells> &board, const MapRows &rows, int row,
                        int col);

} // namespace kv
