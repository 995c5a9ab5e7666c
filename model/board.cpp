// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/board.h"

#include <algorithm>

namespace kv {

namespace {

// The text the rules read of a line: its first 51 characters.
constexpr size_t kLineRead = kRowText;
// Lines the computer's pass reads: the level number, the rows, and three more.
constexpr int kLastLineRead = kRows + 3;

void cut(std::string &s, size_t n) {
    if (s.size() > n)
        s.resize(n);
}

} // namespace

MapChar Board::lineChar(int line, int col) const {
    if (line < 0 || line > kLastLineRead || col < 1 || col > kCols)
        return MapChar::Ground;
    // While a level is held, frame_ has only what follows column 50 of these rows, so their
    // characters must come from the cells.
    if (holdsLevel_ && line >= 1 && line <= kRows)
        return at(line, col).Map;
    if (static_cast<size_t>(line) >= frame_.size())
        return MapChar::Ground;
    const std::string &s = frame_[static_cast<size_t>(line)];
    return static_cast<size_t>(col) <= s.size()
               ? static_cast<MapChar>(s[static_cast<size_t>(col - 1)])
               : MapChar::Ground;
}

void Board::loadLevel(const std::vector<std::string> &lines, bool endsWithBreak) {
    frame_ = lines;
    for (int r = 1; r <= kRows; ++r) {
        std::string &row = frame_[static_cast<size_t>(r)];
        for (int c = 1; c <= kCols; ++c)
            at(r, c).Map = static_cast<MapChar>(row[static_cast<size_t>(c - 1)]);
        // A row of 53 characters leaves 3 in frame_; lines() puts the 50 from the cells back in
        // front of them.
        row.erase(0, kCols);
    }
    holdsLevel_ = true;
    endsWithBreak_ = endsWithBreak;
}

void Board::holdText(const std::vector<std::string> &lines, bool endsWithBreak) {
    frame_ = lines;
    holdsLevel_ = false;
    endsWithBreak_ = endsWithBreak;
}

std::vector<std::string> Board::lines() const {
    std::vector<std::string> out = frame_;
    if (holdsLevel_)
        for (int r = 1; r <= kRows; ++r) {
            std::string row(kCols, ' ');
            for (int c = 1; c <= kCols; ++c)
                row[static_cast<size_t>(c - 1)] = static_cast<char>(at(r, c).Map);
            out[static_cast<size_t>(r)].insert(0, row);
        }
    return out;
}

void Board::cutRows() {
    if (!holdsLevel_)
        return;
    // The limit here is 51 - 50 = 1, as the row's first 50 characters are in the cells.
    for (int r = 1; r <= kRows; ++r)
        cut(frame_[static_cast<size_t>(r)], kLineRead - kCols);
}

void Board::cutAllRead() {
    if (!holdsLevel_)
        return;
    cutRows();
    for (int i = 0; i <= kLastLineRead && static_cast<size_t>(i) < frame_.size(); ++i)
        if (i == 0 || i > kRows)
            cut(frame_[static_cast<size_t>(i)], kLineRead);
}

// Works on a held text that is no level too, unlike the other cuts: "12abc" becomes "12".
void Board::cutLevelNumber() {
    if (!frame_.empty())
        cut(frame_[0], 2);
}

Neighbours NeighboursOf(const Board &board, int row, int col) {
    const int n = CellNumber(row, col);
    auto code = [&board](int m) {
        return m >= 1 && m <= kCells ? board.cell(m).Code : CodeMark::Ground;
    };
    return {code(n - 1), code(n + 1), board.lineChar(row - 1, col), board.lineChar(row + 1, col)};
}

} // namespace kv
