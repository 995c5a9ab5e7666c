// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/map_rows.h"

#include <algorithm>

namespace kv {

MapRows::MapRows(const TextLines &map) {
    // Ground goes in first, so cell() needs no test for the ring outside the board or a short
    // row's missing tail.
    std::fill(&grid_[0][0], &grid_[0][0] + sizeof grid_, map::kGround);
    const std::vector<std::string> &text = map.lines();
    const int count = std::min(static_cast<int>(text.size()), kLastLine + 1);
    for (int i = 0; i < count; ++i) {
        const std::string &s = text[static_cast<size_t>(i)];
        Line &l = lines_[static_cast<size_t>(i)];
        l.length = static_cast<int>(std::min(s.size(), static_cast<size_t>(kRowText)));
        l.cut = s.size() > static_cast<size_t>(kRowText);
        std::copy_n(s.data(), l.length, l.text.data());
        // With 51 characters in a row, line(r, 51) gives the last one while cell(r, 51) stays
        // ground.
        if (i >= 1 && i <= kRows)
            std::copy_n(s.data(), std::min(l.length, kCols), &grid_[i][1]);
    }
}

char MapRows::line(int i, int col) const {
    if (i < 0 || i > kLastLine || col < 1)
        return map::kGround;
    const Line &l = lines_[static_cast<size_t>(i)];
    // A missing line has length -1, so no column passes.
    return col <= l.length ? l.text[static_cast<size_t>(col - 1)] : map::kGround;
}

void MapRows::set(int row, int col, char ch) {
    if (!OnBoard(row, col))
        return;
    Line &l = lines_[static_cast<size_t>(row)];
    // Leaving before either copy is touched keeps text and grid in agreement.
    if (col > l.length)
        return;
    l.text[static_cast<size_t>(col - 1)] = ch;
    l.changed = true;
    grid_[row][col] = ch;
}

void MapRows::writeBack(TextLines &map, int first, int last) const {
    for (int i = std::max(first, 0); i <= std::min(last, kLastLine); ++i) {
        const Line &l = lines_[static_cast<size_t>(i)];
        // A 60-character line goes back as 51 even if unchanged; length -1 must be skipped before
        // the cast to an unsigned size.
        if (l.length >= 0 && (l.changed || l.cut))
            map.set(i, std::string(l.text.data(), static_cast<size_t>(l.length)));
    }
}

Neighbours NeighboursOf(const std::array<TBoardCell, kCells> &board, const MapRows &rows, int row,
                        int col) {
    const int n = CellNumber(row, col);
    auto code = [&board](int m) {
        return m >= 1 && m <= kCells ? board[static_cast<size_t>(m - 1)].Code : map::kGround;
    };
    return {code(n - 1), code(n + 1), rows.line(row - 1, col), rows.line(row + 1, col)};
}

} // namespace kv
