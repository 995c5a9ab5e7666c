// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/level_editor.h"

#include "board/level_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kv {

namespace fs = std::filesystem;

namespace {

// Undo keeps this many steps; the oldest go first.
constexpr size_t kUndoSteps = 1000;

// Turns a 1-based row and column into a 0-based offset in the map string: with 50 columns, (2, 1)
// is cell 51 and offset 50. It checks nothing, so callers test OnBoard first or stay within the
// rows themselves.
size_t Index(int row, int col) {
    return static_cast<size_t>(CellNumber(row, col) - 1);
}

} // namespace

void LevelEditor::newLevel() {
    now_ = {std::string(kCells, Char(MapChar::Ground)), 1};
    undo_.clear();
    redo_.clear();
    start_.reset();
    fileName.clear();
    modified_ = false;
}

// A cell off the board reads as open ground, so callers may ask about neighbours past the edge.
MapChar LevelEditor::at(int row, int col) const {
    return OnBoard(row, col) ? static_cast<MapChar>(now_.map[Index(row, col)]) : MapChar::Ground;
}

std::string LevelEditor::text() const {
    std::string out = std::to_string(now_.number) + "\r\n";
    for (int r = 1; r <= kRows; ++r)
        out += now_.map.substr(Index(r, 1), kCols) + "\r\n";
    return out;
}

// The map goes through its own text and the level file splitter, so the board is built from the
// same lines a saved file would give.
Board LevelEditor::board() const {
    Board b;
    b.loadLevel(SplitLevelLines(text()), true);
    return b;
}

// Each step stores the whole state, number included, so undo needs no knowledge of what the tool
// did. It must be paired with finish(), which looks at the entry pushed here.
void LevelEditor::begin() {
    undo_.push_back(now_);
    if (undo_.size() > kUndoSteps)
        undo_.erase(undo_.begin());
}

void LevelEditor::finish() {
    // A step that changed nothing, such as painting a wall over the same wall, leaves no undo
    // entry and keeps the redo list.
    if (undo_.back() == now_) {
        undo_.pop_back();
        return;
    }
    // A real change starts a new branch, so the undone steps no longer follow from the present
    // state.
    redo_.clear();
    modified_ = true;
}

// Cells off the board are skipped silently, which lets the drawing tools pass coordinates without
// clipping them.
void LevelEditor::set(int row, int col, MapChar m) {
    if (OnBoard(row, col))
        now_.map[Index(row, col)] = Char(m);
}

void LevelEditor::setNumber(int n) {
    begin();
    now_.number = n;
    finish();
}

void LevelEditor::paintCell(int row, int col, MapChar m) {
    begin();
    set(row, col, m);
    finish();
}

// Every cell that a straight line from one cell's middle to the other's passes, one per step
// of the longer axis.
void LevelEditor::paintLine(CellPlace from, CellPlace to, MapChar m) {
    // From (1, 1) to (3, 5) the longer axis gives 4 steps, and lround takes halves away from zero:
    // the cells are (1, 1), (2, 2), (2, 3), (3, 4) and (3, 5).
    begin();
    const int dr = to.row - from.row, dc = to.col - from.col;
    const int steps = std::max(std::abs(dr), std::abs(dc));
    for (int i = 0; i <= steps; ++i) {
        // Both clicks on one cell give zero steps; the test avoids dividing by zero and the loop
        // still paints that cell once.
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        set(from.row + static_cast<int>(std::lround(dr * t)),
            from.col + static_cast<int>(std::lround(dc * t)), m);
    }
    finish();
}

void LevelEditor::paintRectangle(CellPlace a, CellPlace b, MapChar m) {
    begin();
    // The corners may come in either order; equal corners paint a single cell.
    const int top = std::min(a.row, b.row), bottom = std::max(a.row, b.row);
    const int left = std::min(a.col, b.col), right = std::max(a.col, b.col);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (r == top || r == bottom || c == left || c == right)
                set(r, c, m);
    finish();
}

void LevelEditor::stampCannon(int row, int col, bool player) {
    begin();
    // The ring needs a row and a column on each side of the block.
    row = std::clamp(row, 2, kRows - 2);
    // On 30 rows and 50 columns a click at (30, 50) moves the block to (28, 48), and its ring then
    // covers rows 27 to 30 and columns 47 to 50.
    col = std::clamp(col, 2, kCols - 2);
    const MapChar wall = player ? MapChar::PlayerWall : MapChar::ComputerWall;
    const MapChar industry = player ? MapChar::PlayerIndustry : MapChar::ComputerIndustry;
    for (int r = row - 1; r <= row + 2; ++r)
        for (int c = col - 1; c <= col + 2; ++c) {
            const bool block = r >= row && r <= row + 1 && c >= col && c <= col + 1;
            set(r, c, block ? industry : wall);
        }
    finish();
}

void LevelEditor::clickCell(int row, int col) {
    if (!OnBoard(row, col))
        return;
    switch (tool) {
    case EditTool::Brush:
        paintCell(row, col, paint);
        break;
    case EditTool::Line:
    case EditTool::Rectangle:
        // The first click only remembers its cell: the map is untouched and no undo step is made
        // until the second click draws.
        if (!start_) {
            start_ = CellPlace{row, col};
            break;
        }
        if (tool == EditTool::Line)
            paintLine(*start_, {row, col}, paint);
        else
            paintRectangle(*start_, {row, col}, paint);
        start_.reset();
        break;
    case EditTool::PlayerCannon:
    case EditTool::ComputerCannon:
        stampCannon(row, col, tool == EditTool::PlayerCannon);
        break;
    }
}

// The present state moves to the redo list before the older one replaces it. A half-drawn line is
// dropped, and the level counts as modified even if this brings back the saved map.
void LevelEditor::undo() {
    if (undo_.empty())
        return;
    redo_.push_back(now_);
    now_ = undo_.back();
    undo_.pop_back();
    start_.reset();
    modified_ = true;
}

void LevelEditor::redo() {
    if (redo_.empty())
        return;
    // No trimming is needed here: the steps being redone came off the undo list, so it cannot
    // outgrow its limit.
    undo_.push_back(now_);
    now_ = redo_.back();
    redo_.pop_back();
    start_.reset();
    modified_ = true;
}

bool LevelEditor::open(const std::string &bytes, std::string &why) {
    if (bytes.size() > kMaxLevelFileBytes) {
        why = "larger than 1 MiB";
        return false;
    }
    const std::vector<std::string> lines = SplitLevelLines(bytes);
    int number = 0;
    // Nothing of the editor is touched until the number and the rows have passed, so a refused
    // file leaves the current level, its history and its name as they were.
    try {
        number = ParseLevelNumber(lines.empty() ? std::string() : lines[0]);
        CheckRows(lines);
    } catch (const std::exception &e) {
        why = e.what();
        return false;
    }
    State s{std::string(), number};
    for (int r = 1; r <= kRows; ++r)
        s.map += lines[static_cast<size_t>(r)].substr(0, kCols);
    // newLevel() clears the history and the file name, so it must run before the new state is put
    // in place.
    newLevel();
    now_ = std::move(s);
    return true;
}

bool LevelEditor::openFile(const std::string &path, std::string &why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        why = path + ": not a level file";
        return false;
    }
    // Checked before reading, so that a huge file is never loaded. If the size cannot be told,
    // file_size returns the largest value and the file is refused as well.
    if (fs::file_size(path, ec) > kMaxLevelFileBytes) {
        why = path + ": larger than 1 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
        why = path + ": cannot be read";
        return false;
    }
    std::string reason;
    if (!open(bytes.str(), reason)) {
        why = path + ": " + reason;
        return false;
    }
    // Set only now, because open() clears the name through newLevel().
    fileName = path;
    return true;
}

bool LevelEditor::save(std::string &why) {
    if (fileName.empty()) {
        why = "no file to save to";
        return false;
    }
    std::error_code ec;
    const fs::path target(fileName);
    // A failure to make the folder is not reported here; opening the part file then fails and
    // gives the message.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    if (fs::exists(target, ec) && !fs::is_regular_file(target, ec)) {
        why = fileName + ": not a regular file";
        return false;
    }
    // Written beside it and renamed over it, so that a failed write leaves the old file whole.
    const fs::path part = target.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text();
        // Flushed so that a write error shows in the stream's state before the test. The enclosing
        // block closes the file before it is renamed.
        out.flush();
        if (!out) {
            why = fileName + ": cannot be written";
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, target, ec);
    if (ec) {
        why = fileName + ": " + ec.message();
        fs::remove(part, ec);
        return false;
    }
    modified_ = false;
    return true;
}

bool LevelEditor::saveAsNew(const std::string &folder, std::string &why) {
    // save() writes to `fileName`, so the new name is set first and the old one put back if the
    // save fails.
    const std::string old = fileName;
    fileName = NextOwnLevelName(folder);
    if (save(why))
        return true;
    fileName = old;
    return false;
}

bool IsOwnLevelName(const std::string &name) {
    // At least five characters means one before ".qwe", and it keeps size() - 4 from wrapping
    // round on a short name. Without spaces among the characters, the name stays one word in the
    // progress file.
    if (name.size() < 5 || name.size() > 64 || name.compare(name.size() - 4, 4, ".qwe") != 0)
        return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '.' || ch == '-' || ch == '_';
    });
}

// The folder is compared as written, not resolved: "levels/level1.qwe" gives "level1.qwe", while
// "./levels/level1.qwe" gives an empty key.
std::string OwnLevelKey(const std::string &path) {
    const fs::path p(path);
    if (p.parent_path() != fs::path(kOwnLevelsFolder))
        return {};
    const std::string name = p.filename().string();
    return IsOwnLevelName(name) ? name : std::string();
}

// A missing or unreadable folder gives an empty list. The order is that of plain strings, so
// level10.qwe comes before level2.qwe.
std::vector<std::string> OwnLevelFiles(const std::string &folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".qwe" && it->is_regular_file(ec))
            out.push_back(it->path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Gaps are filled: with level1 and level3 present the answer is level2. Anything of that name
// counts as taken, a folder too, and nothing is created here.
std::string NextOwnLevelName(const std::string &folder) {
    for (int n = 1;; ++n) {
        const fs::path p = fs::path(folder) / ("level" + std::to_string(n) + ".qwe");
        std::error_code ec;
        if (!fs::exists(p, ec))
            return p.string();
    }
}

} // namespace kv
