// SPDX-License-Identifier: GPL-3.0-or-later
// The board refresh: brings the tiles in step with the map and counts both sides. A drawing pass
// gives each cell the first drawing rule that fits it; a counting pass then finds the finished
// cannons, draws each as one picture over its four cells, and counts both sides.
#include "board/refresh.h"

#include "model/constants.h"
#include "shell/sound_cues.h"

#include <array>

namespace kv {

namespace {

// What the drawing and counting rules need of one side, the player's or the computer's.
struct Side {
    MapChar wall, industry, house;
    ShownMark anchor, cannonPart;
    // The first of the twelve wall pieces, 1 to 7 and 9 to 13.
    TileLook walls;
    TileLook industryTile;
    // The first of three houses.
    TileLook houses;
    // The first of the four quarters: top-left, top-right, bottom-left, bottom-right.
    TileLook cannon;
    int cannonSound;
};

constexpr Side kPlayer{MapChar::PlayerWall,         MapChar::PlayerIndustry,
                       MapChar::PlayerHouse,        ShownMark::PlayerAnchor,
                       ShownMark::PlayerCannonPart, TileLook::PlayerWall,
                       TileLook::PlayerIndustry,    TileLook::House,
                       TileLook::PlayerCannon,      cue::kPlayerCannon};
constexpr Side kComputer{MapChar::ComputerWall,         MapChar::ComputerIndustry,
                         MapChar::ComputerHouse,        ShownMark::ComputerAnchor,
                         ShownMark::ComputerCannonPart, TileLook::ComputerWall,
                         TileLook::ComputerIndustry,    TileAt(TileLook::House, 3),
                         TileLook::ComputerCannon,      cue::kComputerCannon};

// The wall piece for each set of same-wall neighbours: bit 0 left, bit 1 right, bit 2 up,
// bit 3 down. A letter of 0: exactly one neighbour, which has no piece of its own.
struct WallShape {
    char letter; // the cell's Shown mark
    int picture; // into Side::walls
};
constexpr int kLoneWallPicture = 7;
constexpr WallShape kWallShapes[16] = {
    {'I', 7},  // none: wall9
    {0, 0},    // left
    {0, 0},    // right
    {'A', 0},  // left, right: wall1
    {0, 0},    // up
    {'E', 4},  // left, up: wall5
    {'G', 6},  // right, up: wall7
    {'L', 10}, // left, right, up: wall12
    {0, 0},    // down
    {'D', 3},  // left, down: wall4
    {'F', 5},  // right, down: wall6
    {'M', 11}, // left, right, down: wall13
    {'B', 1},  // up, down: wall2
    {'N', 9},  // left, up, down: wall11
    {'J', 8},  // right, up, down: wall10
    {'C', 2},  // all four: wall3
};

class Refresh {
  public:
    Refresh(GameModel &m, GameHost &host) : m_(m), board_(m.board), host_(host) {}

    // `passCellsAtRest`: cells that no rule fits are passed by on a cheap look at their marks
    // (the plain pass tries every rule on every cell).
    void drawingPass(bool passCellsAtRest) {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                if (!passCellsAtRest || !atRest(board_.at(r, c)))
                    drawCell(r, c);
    }

    Tallies countingPass();

  private:
    // No drawing rule fits the cell: each rule's test fails on its map character and marks.
    // Most of a board is at rest at most refreshes (ground and water drawn, houses standing,
    // cannons drawn); walls never are, since their rule always fits, nor is an industry tile,
    // which a ring may make an anchor whatever the map holds. Read at the cell's turn, since a
    // new anchor marks the cell to its right for drawing.
    static bool atRest(const TBoardCell &cell) {
        const MapChar m = cell.Map;
        if (m == MapChar::Ground)
            return cell.Code == CodeMark::Ground && cell.Shown != ShownMark::IndustryTile;
        if (m == MapChar::PlayerWall || m == MapChar::ComputerWall ||
            cell.Shown == ShownMark::IndustryTile)
            return false;
        if (m == MapChar::PlayerHouse || m == MapChar::ComputerHouse)
            return cell.Code != CodeMark::Redraw;
        if (m == MapChar::Water || m == MapChar::PlayerGoldHouse ||
            m == MapChar::ComputerGoldHouse || m == MapChar::PlayerIndustry ||
            m == MapChar::ComputerIndustry)
            return cell.Shown != ShownMark::Redraw;
        return true;
    }

    // The drawing rules, tried in this order; the first that fits the cell is applied.
    void drawCell(int r, int c) {
        TBoardCell &cell = board_.at(r, c);
        const MapChar m = cell.Map;
        drawNewGround(cell, m) || clearClosedCrater(cell, m) || drawWater(cell, m) ||
            drawPlayerGoldHouse(cell, m) || drawWall(cell, m, r, c, kPlayer) ||
            drawIndustry(cell, m, kPlayer) || markCannonAnchor(cell, r, c, kPlayer) ||
            drawHouse(cell, m, kPlayer) || flickerCrater(cell, m) ||
            drawComputerGoldHouse(cell, m) || drawWall(cell, m, r, c, kComputer) ||
            drawIndustry(cell, m, kComputer) || markCannonAnchor(cell, r, c, kComputer) ||
            drawHouse(cell, m, kComputer);
    }

    // Ground after a level start or a build cleared away: a tree in one of thirty.
    bool drawNewGround(TBoardCell &cell, MapChar m) {
        if (m != MapChar::Ground || cell.Code != CodeMark::Redraw)
            return false;
        cell.Tile = m_.Random(rules::kTreeOdds) == 1 ? TileLook::Tree : TileLook::None;
        cell.Code = CodeMark::Ground;
        return true;
    }

    bool clearClosedCrater(TBoardCell &cell, MapChar m) {
        if (m != MapChar::Ground || cell.Code != CodeMark::CraterClosed)
            return false;
        cell.Tile = TileLook::None;
        cell.Code = CodeMark::Ground;
        return true;
    }

    bool drawWater(TBoardCell &cell, MapChar m) {
        if (m != MapChar::Water || cell.Shown != ShownMark::Redraw)
            return false;
        cell.Tile = m_.Random(2) == 1 ? TileLook::Water1 : TileLook::Water2;
        cell.Code = CodeMark::Water;
        cell.Shown = ShownMark::DrawnOnce;
        return true;
    }

    bool drawPlayerGoldHouse(TBoardCell &cell, MapChar m) {
        return drawGoldHouse(cell, m, MapChar::PlayerGoldHouse);
    }
    bool drawComputerGoldHouse(TBoardCell &cell, MapChar m) {
        return drawGoldHouse(cell, m, MapChar::ComputerGoldHouse);
    }
    static bool drawGoldHouse(TBoardCell &cell, MapChar m, MapChar gold) {
        if (m != gold || cell.Shown != ShownMark::Redraw)
            return false;
        cell.Tile = TileLook::GoldHouse;
        cell.Code = CodeOf(gold);
        cell.Shown = ShownMark::DrawnOnce;
        return true;
    }

    // A wall joins exactly those of its four neighbours that hold the same wall; its picture
    // changes only with the shape. A wall left with one neighbour keeps the shape it had, and
    // is drawn as the lone piece only when it has none yet. Always inlined: walls are never at
    // rest, and a call for each of them made the full refresh some 7 % slower.
    [[gnu::always_inline]] bool drawWall(TBoardCell &cell, MapChar m, int r, int c,
                                         const Side &side) {
        if (m != side.wall)
            return false;
        const int pattern = (board_.map(r, c - 1) == m) | (board_.map(r, c + 1) == m) << 1 |
                            (board_.map(r - 1, c) == m) << 2 | (board_.map(r + 1, c) == m) << 3;
        const WallShape shape = kWallShapes[pattern];
        const auto letter = static_cast<ShownMark>(shape.letter);
        if (shape.letter != 0 && cell.Shown != letter) {
            cell.Tile = TileAt(side.walls, shape.picture);
            cell.Shown = letter;
        } else if (shape.letter == 0 && cell.Shown == ShownMark::Redraw) {
            cell.Tile = TileAt(side.walls, kLoneWallPicture);
            cell.Shown = ShownMark::LoneWall;
        }
        cell.Code = CodeOf(m);
        return true;
    }

    static bool drawIndustry(TBoardCell &cell, MapChar m, const Side &side) {
        if (m != side.industry || cell.Shown != ShownMark::Redraw)
            return false;
        cell.Tile = side.industryTile;
        cell.Code = CodeOf(m);
        cell.Shown = ShownMark::IndustryTile;
        return true;
    }

    // An industry tile whose 2 x 2 block lies in a full ring of the side's walls becomes the
    // anchor of a cannon, whatever the map now holds there. The cell to its right is drawn anew
    // later in this pass, so that the counting pass finds the cannon not yet drawn.
    bool markCannonAnchor(TBoardCell &cell, int r, int c, const Side &side) {
        if (cell.Shown != ShownMark::IndustryTile || !ringComplete(r, c, side.wall))
            return false;
        cell.Shown = side.anchor;
        // A complete ring lies on the board, so the anchor is never in the last column.
        board_.at(r, c + 1).Shown = ShownMark::Redraw;
        return true;
    }

    bool drawHouse(TBoardCell &cell, MapChar m, const Side &side) {
        if (m != side.house || cell.Code != CodeMark::Redraw)
            return false;
        cell.Tile = TileAt(side.houses, m_.Random(3));
        cell.Code = CodeOf(m);
        return true;
    }

    // A crater shows one of its two pictures at every refresh, and closes in one of five.
    bool flickerCrater(TBoardCell &cell, MapChar m) {
        if (m != MapChar::Ground || cell.Code != CodeMark::Crater)
            return false;
        cell.Tile = m_.Random(2) == 0 ? TileLook::Hole1 : TileLook::Hole2;
        if (m_.Random(rules::kCraterCloseOdds) == 1)
            cell.Code = CodeMark::CraterClosed;
        return true;
    }

    // The twelve cells round the 2 x 2 block whose top-left cell is (r, c) all hold `wall`.
    // Positions off the board read as ground, so a ring must lie wholly on it.
    bool ringComplete(int r, int c, MapChar wall) const {
        for (int cc = c - 1; cc <= c + 2; ++cc)
            if (board_.map(r - 1, cc) != wall || board_.map(r + 2, cc) != wall)
                return false;
        for (int rr = r; rr <= r + 1; ++rr)
            if (board_.map(rr, c - 1) != wall || board_.map(rr, c + 2) != wall)
                return false;
        return true;
    }

    bool cannonBlock(int n, const Side &side, std::array<TBoardCell *, 4> &block);
    static bool allMarked(const std::array<TBoardCell *, 4> &block, ShownMark mark);
    static void drawCannon(const std::array<TBoardCell *, 4> &block, const Side &side);
    void countPlayerCannon(int n, Tallies &t);
    void countComputerCannon(int n, Tallies &t);

    GameModel &m_;
    Board &board_;
    GameHost &host_;
};

// The four cells of the cannon whose anchor is cell n, when the three others all hold the
// side's industry code; the ring is not looked at again.
bool Refresh::cannonBlock(int n, const Side &side, std::array<TBoardCell *, 4> &block) {
    if (board_.cell(n).Shown != side.anchor || ColumnOf(n) == kCols || RowOf(n) == kRows)
        return false;
    block = {&board_.cell(n), &board_.cell(n + 1), &board_.cell(n + kCols),
             &board_.cell(n + kCols + 1)};
    for (int i = 1; i < 4; ++i)
        if (block[static_cast<size_t>(i)]->Code != CodeOf(side.industry))
            return false;
    return true;
}

bool Refresh::allMarked(const std::array<TBoardCell *, 4> &block, ShownMark mark) {
    return block[1]->Shown == mark && block[2]->Shown == mark && block[3]->Shown == mark;
}

void Refresh::drawCannon(const std::array<TBoardCell *, 4> &block, const Side &side) {
    for (size_t i = 0; i < 4; ++i)
        block[i]->Tile = TileAt(side.cannon, static_cast<int>(i));
}

// A player's cannon counts; one not yet drawn as such is drawn, sounds, and is marked drawn.
void Refresh::countPlayerCannon(int n, Tallies &t) {
    std::array<TBoardCell *, 4> block;
    if (!cannonBlock(n, kPlayer, block))
        return;
    ++t.playerCannons;
    if (!allMarked(block, kPlayer.cannonPart)) {
        drawCannon(block, kPlayer);
        host_.RestartSound(kPlayer.cannonSound);
        for (size_t i = 1; i < 4; ++i)
            block[i]->Shown = kPlayer.cannonPart;
    }
}

// A computer's cannon counts; one not yet drawn sounds and is drawn, and its cells are marked
// unless the one to the right of the anchor already is.
void Refresh::countComputerCannon(int n, Tallies &t) {
    std::array<TBoardCell *, 4> block;
    if (!cannonBlock(n, kComputer, block))
        return;
    ++t.computerCannons;
    if (!allMarked(block, kComputer.cannonPart)) {
        host_.RestartSound(kComputer.cannonSound);
        drawCannon(block, kComputer);
    }
    if (block[1]->Shown != kComputer.cannonPart)
        for (size_t i = 1; i < 4; ++i)
            block[i]->Shown = kComputer.cannonPart;
}

Tallies Refresh::countingPass() {
    Tallies t;
    m_.computerGoldHouse = false;
    for (int n = 1; n <= kCells; ++n) {
        const TBoardCell &cell = board_.cell(n);
        if (cell.Code == CodeMark::ComputerGoldHouse)
            m_.computerGoldHouse = true;
        else if (cell.Code == CodeMark::PlayerHouse)
            ++t.playerHouses;
        else if (cell.Code == CodeMark::ComputerHouse)
            ++t.computerHouses;
        else if (cell.Shown == ShownMark::PlayerAnchor)
            countPlayerCannon(n, t);
        else if (cell.Shown == ShownMark::ComputerAnchor)
            countComputerCannon(n, t);
    }
    return t;
}

} // namespace

// A refresh that a failing sound ends leaves the counters as the last whole one set them.
void RefreshBoard(GameModel &m, GameHost &host, RefreshPass pass) {
    Refresh refresh(m, host);
    refresh.drawingPass(pass == RefreshPass::PassingCellsAtRest);
    m.counted = refresh.countingPass();
    m.gauges.cannons = m.counted.playerCannons;
    m.gauges.houses = m.counted.playerHouses;
}

} // namespace kv
