// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board: 30 rows of 50 cells, each holding what stands on it (its map character) and the two
// marks the refresh keeps about its picture, and around them the rest of the level's text (the
// level number, what a row holds past the board, lines after the last row), so that the text
// written back to a saved game is the one that was read. Plain values only: the window, the
// tools and the tests all use it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// ---- geometry --------------------------------------------------------------------------------
inline constexpr int kRows = 30;
inline constexpr int kCols = 50;
inline constexpr int kCells = kRows * kCols;
// A map row as every rule reads it: the 50 columns and one more.
inline constexpr int kRowText = kCols + 1;
// Tiles stand 15 pixels apart across and 12 down (each overlaps the row above by 3).
inline constexpr int kTileStepX = 15;
inline constexpr int kTileStepY = 12;
inline constexpr int kBoardWidth = kTileStepX * kCols;
// The board's mouse area is a little taller than its rows of tiles.
inline constexpr int kBoardHeight = 365;
// A cell whose tile lies left of this belongs to the player.
inline constexpr int kHalfBoard = kBoardWidth / 2;

// Rows and columns count from 1; cell numbers run 1 to 1500 in reading order.
constexpr int CellNumber(int row, int col) {
    return kCols * (row - 1) + col;
}
constexpr int RowOf(int n) {
    return (n - 1) / kCols + 1;
}
constexpr int ColumnOf(int n) {
    return (n - 1) % kCols + 1;
}
constexpr bool OnBoard(int row, int col) {
    return row >= 1 && row <= kRows && col >= 1 && col <= kCols;
}

// Where a cell's tile lies on the board.
constexpr int TileLeft(int col) {
    return kTileStepX * (col - 1);
}
constexpr int TileTop(int row) {
    return kTileStepY * (row - 1);
}

// A board point moved onto the tile grid. C++'s % truncates toward zero, so a point just above
// or left of the board moves onto the edge row or column, not the one beyond it.
constexpr int SnapToTileLeft(int x) {
    return x - x % kTileStepX;
}
constexpr int SnapToTileTop(int y) {
    return y - y % kTileStepY;
}

struct CellPlace {
    int row = 0;
    int col = 0;
};

// The cell whose tile has exactly this top-left corner, if any.
constexpr std::optional<CellPlace> CellAtTile(int left, int top) {
    if (left < 0 || top < 0 || left % kTileStepX != 0 || top % kTileStepY != 0)
        return std::nullopt;
    const CellPlace p{top / kTileStepY + 1, left / kTileStepX + 1};
    if (!OnBoard(p.row, p.col))
        return std::nullopt;
    return p;
}

// ---- what stands on a cell: a character of the level's text ----------------------------------
// A level file may hold any byte; the named ones are those the rules know.
enum class MapChar : char {
    Ground = 'X',
    Water = 'W',
    PlayerGoldHouse = 'P',
    ComputerGoldHouse = 'G',
    PlayerWall = '1',
    PlayerIndustry = '2',
    PlayerHouse = '3',
    ComputerWall = 'A',
    ComputerIndustry = 'B',
    ComputerHouse = 'C',
};

// A map character as it stands in a level's text.
constexpr char Char(MapChar m) {
    return static_cast<char>(m);
}

// ---- a cell's Code: the map character its picture stands for, or a mark ----------------------
enum class CodeMark : char {
    Ground = 'X',
    Water = 'W',
    PlayerGoldHouse = 'P',
    ComputerGoldHouse = 'G',
    PlayerWall = '1',
    PlayerIndustry = '2',
    PlayerHouse = '3',
    ComputerWall = 'A',
    ComputerIndustry = 'B',
    ComputerHouse = 'C',
    Redraw = '?',       // the next refresh draws the cell anew
    Crater = 'H',       // a crater shows on ground
    CraterClosed = '!', // the crater has closed; the next refresh clears the picture
};

// The Code that says a picture of this map character is drawn.
constexpr CodeMark CodeOf(MapChar m) {
    return static_cast<CodeMark>(m);
}

// ---- a cell's Shown: which variant of a picture the tile holds -------------------------------
enum class ShownMark : char {
    None = 0,           // before the first level start
    Redraw = '?',       // the next refresh chooses the picture anew
    DrawnOnce = '!',    // water or a gold house has been drawn and is left alone
    LoneWall = '9',     // a wall with exactly one neighbour, drawn as the lone piece
    IndustryTile = '2', // an industry cell shows its single tile; only it can become an anchor
    PlayerAnchor = 'K', // the top-left cell of a recognised cannon...
    ComputerAnchor = 'P',
    PlayerCannonPart = 'k', // ... and its three other cells once drawn
    ComputerCannonPart = 'p',
    // A wall's shape: the letters 'A' to 'N' (but 'H' and 'K'), one per set of neighbours.
};

// ---- the picture a tile shows ----------------------------------------------------------------
// Wall pieces run 1 to 7 and 9 to 13, in that order; cannon quarters top-left, top-right,
// bottom-left, bottom-right.
enum class TileLook : uint8_t {
    None,
    Tree,
    Water1,
    Water2,
    GoldHouse,
    PlayerWall,                     // 12 pieces
    ComputerWall = PlayerWall + 12, // 12 pieces
    PlayerIndustry = ComputerWall + 12,
    ComputerIndustry,
    PlayerCannon,                      // 4 quarters
    ComputerCannon = PlayerCannon + 4, // 4 quarters
    House = ComputerCannon + 4,        // 6 houses: 3 of the player's, then 3 of the computer's
    Hole1 = House + 6,
    Hole2,
    Count
};

constexpr TileLook TileAt(TileLook first, int i) {
    return static_cast<TileLook>(static_cast<int>(first) + i);
}

struct TBoardCell {
    MapChar Map = MapChar::Ground;
    CodeMark Code = CodeMark::Ground;
    ShownMark Shown = ShownMark::None;
    TileLook Tile = TileLook::None;
};

class Board {
  public:
    // The map text of a game before any level: one empty line.
    Board() : frame_(1) {}

    TBoardCell &cell(int n) { return cells_[static_cast<size_t>(n - 1)]; }
    const TBoardCell &cell(int n) const { return cells_[static_cast<size_t>(n - 1)]; }
    TBoardCell &at(int row, int col) { return cell(CellNumber(row, col)); }
    const TBoardCell &at(int row, int col) const { return cell(CellNumber(row, col)); }
    std::array<TBoardCell, kCells> &cells() { return cells_; }
    const std::array<TBoardCell, kCells> &cells() const { return cells_; }

    // The map character of a board position; open ground off the board.
    MapChar map(int row, int col) const {
        return OnBoard(row, col) ? at(row, col).Map : MapChar::Ground;
    }
    // Changes a board position's map character; off the board nothing changes.
    void setMap(int row, int col, MapChar m) {
        if (OnBoard(row, col))
            at(row, col).Map = m;
    }
    // Character `col` (1 to 50) of line `line` of the level's text: the board's own rows, and
    // around them the level-number line above row 1 and the line below row 30. Open ground where
    // the text has none, and for lines past the fourth after the board.
    MapChar lineChar(int line, int col) const;

    // Whether the board holds a level: a text that passed the level check.
    bool holdsLevel() const { return holdsLevel_; }

    // A level's text, already checked (line 0 a number, 30 rows of at least 50 characters): the
    // rows go onto the board, the rest is kept around it. The marks are left as they are.
    void loadLevel(const std::vector<std::string> &lines, bool endsWithBreak);
    // A text that is not a level: kept as it was read, so that the map text shows it, while the
    // cells keep what the last level left. No rule runs on it.
    void holdText(const std::vector<std::string> &lines, bool endsWithBreak);

    // The level's text as it now stands.
    std::vector<std::string> lines() const;
    bool endsWithBreak() const { return endsWithBreak_; }

    // The rules handle each line as 51 characters at most; lines they have passed through come
    // back cut. The player's click passes through rows 1 to 30, the computer's pass through
    // lines 0 to 33.
    void cutRows();
    void cutAllRead();
    // The saved game keeps two characters of the level number.
    void cutLevelNumber();

  private:
    std::array<TBoardCell, kCells> cells_{};
    // The level's text without the board's characters: line 0, each row's characters past
    // column 50, then the lines after row 30. A text that is no level is held here whole.
    std::vector<std::string> frame_;
    bool holdsLevel_ = false;
    bool endsWithBreak_ = false;
};

// The four neighbours that the building rules look at: left and right are the Codes of the cells
// before and after in the board's order (column 1 sees the last cell of the row above), above and
// below the map characters in the same column (row 1 sees the level-number line). The cells
// before 1 and after 1500 count as open ground.
struct Neighbours {
    CodeMark left, right;
    MapChar above, below;

    bool any(MapChar m) const {
        return left == CodeOf(m) || right == CodeOf(m) || above == m || below == m;
    }
    bool all(MapChar m) const {
        return left == CodeOf(m) && right == CodeOf(m) && above == m && below == m;
    }
};

Neighbours NeighboursOf(const Board &board, int row, int col);

} // namespace kv
