#pragma once
// The map text as one pass of the computer's turn works on it: lines 0 to 33 are read at the
// start of the sweep, each cut to 51 characters like every row the game handles, changed in
// place while the sweep runs, and all written back before the refresh. Lines that the map text
// does not have stay missing. Nothing else writes the map text during a sweep, so a line is
// copied only when the sweep first changes it, and written back only when it was changed or
// when the cut shortens it: a tick runs up to six sweeps, and copying all 34 lines twice a
// sweep cost more than the sweep's own rules.
#include "app/main_form.h"

#include <array>
#include <string>
#include <vector>

namespace kv::opponent {

class PassRows {
  public:
    static constexpr int kFirstLine = 0;
    static constexpr int kLastLine = 33;

    explicit PassRows(TMainForm &form) : form_(form) {}

    // The map character at row r, column c; 0 (which matches nothing) outside rows 1..30 and
    // columns 1..50, or past the end of a short row.
    char at(int r, int c) const {
        if (!onBoard(r, c))
            return 0;
        const std::string &s = line(r);
        return c <= static_cast<int>(s.size()) ? s[static_cast<size_t>(c - 1)] : 0;
    }

    // Changes a map character; a position outside the board, or past the end of a short row,
    // is left alone, so no rule can write to line 0, lines after 30 or beyond column 50.
    void set(int r, int c, char ch) {
        if (!onBoard(r, c))
            return;
        if (!changed_[index(r)]) {
            lines_[index(r)] = form_.ReadRow(r);
            changed_[index(r)] = true;
        }
        std::string &s = lines_[index(r)];
        if (c <= static_cast<int>(s.size()))
            s[static_cast<size_t>(c - 1)] = ch;
    }

    // Every line read goes back whole; writing a line the map text lacks does nothing.
    void writeBack() {
        const std::vector<std::string> &map = form_.MemoBana.lines();
        for (int line = kFirstLine; line <= kLastLine && line < static_cast<int>(map.size());
             ++line) {
            if (changed_[index(line)])
                form_.WriteRow(line, lines_[index(line)]);
            else if (map[static_cast<size_t>(line)].size() > 51)
                form_.WriteRow(line, form_.ReadRow(line));
        }
    }

    static bool onBoard(int r, int c) { return r >= 1 && r <= kRows && c >= 1 && c <= kCols; }

  private:
    static size_t index(int line) { return static_cast<size_t>(line - kFirstLine); }

    // Line i as the sweep sees it: its changed copy, or the map text's own line.
    const std::string &line(int i) const {
        if (changed_[index(i)])
            return lines_[index(i)];
        const std::vector<std::string> &map = form_.MemoBana.lines();
        static const std::string missing;
        return i < static_cast<int>(map.size()) ? map[static_cast<size_t>(i)] : missing;
    }

    TMainForm &form_;
    std::array<std::string, kLastLine - kFirstLine + 1> lines_;
    std::array<bool, kLastLine - kFirstLine + 1> changed_{};
};

// What a neighbour above or below holds for the building rules: the rows beyond the board
// (line 0 is the level number, line 31 on carry nothing) count as open ground.
inline char MapOrGround(const PassRows &rows, int r, int c) {
    return PassRows::onBoard(r, c) ? rows.at(r, c) : 'X';
}

// The Code of board cell n for the building rules; the cells before 1 and after 1500 count as
// open ground.
inline char CodeOrGround(TMainForm &form, int n) {
    return n >= 1 && n <= kCells ? form.Cell(n).Code : 'X';
}

// Places a cannon block or single piece on build cell n, if the rules allow; defined in
// build.cpp.
void Build(TMainForm &form, PassRows &rows, int n);

} // namespace kv::opponent
