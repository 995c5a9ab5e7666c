// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's vocabulary and geometry: what the characters of the map text and the two marks of
// a cell mean, the build tools, the questions, and where each cell lies. Plain values only, so
// that tools and tests can use them without the window.
#include <optional>

namespace kv {

class Image;

// ---- map characters: what stands on a cell -------------------------------------------------
namespace map {
inline constexpr char kGround = 'X';
inline constexpr char kWater = 'W';
inline constexpr char kPlayerGoldHouse = 'P';
inline constexpr char kComputerGoldHouse = 'G';
inline constexpr char kPlayerWall = '1';
inline constexpr char kPlayerIndustry = '2';
inline constexpr char kPlayerHouse = '3';
inline constexpr char kComputerWall = 'A';
inline constexpr char kComputerIndustry = 'B';
inline constexpr char kComputerHouse = 'C';
} // namespace map

// ---- marks: what a cell's Code and Shown say beyond a map character -------------------------
// The same letters mean other things in the map text; a mark is only ever read from a cell.
namespace mark {
// Code or Shown: the next refresh draws the cell anew.
inline constexpr char kRedraw = '?';
// Code: a crater shows on ground.
inline constexpr char kCrater = 'H';
// Code: the crater has closed; the next refresh clears the picture.
inline constexpr char kCraterClosed = '!';
// Shown: water or a gold house has been drawn and is left alone.
inline constexpr char kDrawnOnce = '!';
// Shown: a wall with exactly one neighbour, drawn as the lone piece.
inline constexpr char kLoneWall = '9';
// Shown: an industry cell shows its single tile; only such a cell can become a cannon anchor.
inline constexpr char kIndustryTile = '2';
// Shown: the top-left cell of a recognised cannon, and its three other cells once drawn.
inline constexpr char kPlayerAnchor = 'K';
inline constexpr char kComputerAnchor = 'P';
inline constexpr char kPlayerCannonPart = 'k';
inline constexpr char kComputerCannonPart = 'p';
} // namespace mark

// ---- the build tools, as BuildTool holds them; a tool writes its own map character ----------
namespace tool {
inline constexpr char kNone = '0';
inline constexpr char kWall = map::kPlayerWall;
inline constexpr char kIndustry = map::kPlayerIndustry;
inline constexpr char kHouse = map::kPlayerHouse;
inline constexpr char kGround = '4';
} // namespace tool

// ---- the yes/no questions, as PendingQuestion holds them --------------------------------------
namespace question {
inline constexpr int kNone = 0;
inline constexpr int kNewGame = 1;
inline constexpr int kLoad = 2;
inline constexpr int kSave = 3;
inline constexpr int kQuit = 4;
} // namespace question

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
// A cell whose tile lies left of this belongs to the player.
inline constexpr int kHalfBoard = kBoardWidth / 2;

struct TBoardCell {
    Image *View = nullptr;
    char Code = map::kGround;
    char Shown = 0;
};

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

} // namespace kv
