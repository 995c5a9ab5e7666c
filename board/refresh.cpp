// SPDX-License-Identifier: GPL-3.0-or-later
// The board refresh: brings the tile views in step with the map text and counts both sides.
// A drawing pass gives each cell the first drawing rule that fits it; a counting pass then finds
// the finished cannons, draws each as one picture over its four cells, and counts both sides.
#include "board/refresh.h"

#include "app/main_form.h"
#include "board/map_rows.h"

#include <array>

namespace kv {

namespace {

// What the drawing and counting rules need of one side, the player's or the computer's.
struct Side {
    char wall, industry, house;
    char anchor;
    // The twelve wall pieces, 1 to 7 and 9 to 13 (wall1.. for the player, w1.. for the computer).
    std::array<Image *, 12> walls;
    Image *industryTile;
    std::array<Image *, 3> houses;
    // Top-left, top-right, bottom-left, bottom-right.
    std::array<Image *, 4> cannon;
};

// The wall piece for each set of same-wall neighbours: bit 0 left, bit 1 right, bit 2 up,
// bit 3 down. A letter of 0: exactly one neighbour, which has no piece of its own.
struct WallShape {
    char letter;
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
    Refresh(TMainForm &f, const MapRows &rows)
        : f_(f),
          rows_(rows), player_{map::kPlayerWall,
                               map::kPlayerIndustry,
                               map::kPlayerHouse,
                               mark::kPlayerAnchor,
                               {&f.wall1, &f.wall2, &f.wall3, &f.wall4, &f.wall5, &f.wall6,
                                &f.wall7, &f.wall9, &f.wall10, &f.wall11, &f.wall12, &f.wall13},
                               &f.kanon5,
                               {&f.house1, &f.house2, &f.house3},
                               {&f.kanon1, &f.kanon2, &f.kanon3, &f.kanon4}},
          computer_{map::kComputerWall,
                    map::kComputerIndustry,
                    map::kComputerHouse,
                    mark::kComputerAnchor,
                    {&f.w1, &f.w2, &f.w3, &f.w4, &f.w5, &f.w6, &f.w7, &f.w9, &f.w10, &f.w11, &f.w12,
                     &f.w13},
                    &f.kanon10,
                    {&f.house4, &f.house5, &f.house6},
                    {&f.kanon6, &f.kanon7, &f.kanon8, &f.kanon9}} {}

    // `passCellsAtRest`: cells that no rule fits are passed by on a cheap look at their marks
    // (the plain pass tries every rule on every cell).
    void drawingPass(bool passCellsAtRest) {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                if (!passCellsAtRest || !atRest(f_.Cell(CellNumber(r, c)), rows_.cell(r, c)))
                    drawCell(r, c);
    }

    void countingPass();

  private:
    // No drawing rule fits the cell: each rule's test fails on its map character and marks.
    // Most of a board is at rest at most refreshes (ground and water drawn, houses standing,
    // cannons drawn); walls never are, since their rule always fits, nor is an industry tile,
    // which a ring may make an anchor whatever the map holds. Read at the cell's turn, since a
    // new anchor marks the cell to its right for drawing.
    static bool atRest(const TBoardCell &cell, char m) {
        if (m == map::kGround)
            return cell.Code == map::kGround && cell.Shown != mark::kIndustryTile;
        if (m == map::kPlayerWall || m == map::kComputerWall || cell.Shown == mark::kIndustryTile)
            return false;
        if (m == map::kPlayerHouse || m == map::kComputerHouse)
            return cell.Code != mark::kRedraw;
        if (m == map::kWater || m == map::kPlayerGoldHouse || m == map::kComputerGoldHouse ||
            m == map::kPlayerIndustry || m == map::kComputerIndustry)
            return cell.Shown != mark::kRedraw;
        return true;
    }

    // The drawing rules, tried in this order; the first that fits the cell is applied.
    void drawCell(int r, int c) {
        TBoardCell &cell = f_.Cell(CellNumber(r, c));
        const char m = rows_.cell(r, c);
        drawNewGround(cell, m) || clearClosedCrater(cell, m) || drawWater(cell, m) ||
            drawPlayerGoldHouse(cell, m) || drawWall(cell, m, r, c, player_) ||
            drawIndustry(cell, m, player_) || markCannonAnchor(cell, r, c, player_) ||
            drawHouse(cell, m, player_) || flickerCrater(cell, m) ||
            drawComputerGoldHouse(cell, m) || drawWall(cell, m, r, c, computer_) ||
            drawIndustry(cell, m, computer_) || markCannonAnchor(cell, r, c, computer_) ||
            drawHouse(cell, m, computer_);
    }

    // Ground after a level start or a build cleared away: a tree in one of thirty.
    bool drawNewGround(TBoardCell &cell, char m) {
        if (m != map::kGround || cell.Code != mark::kRedraw)
            return false;
        cell.View->Picture = f_.Random(30) == 1 ? f_.tree1.Picture.value() : nullptr;
        cell.Code = map::kGround;
        return true;
    }

    bool clearClosedCrater(TBoardCell &cell, char m) {
        if (m != map::kGround || cell.Code != mark::kCraterClosed)
            return false;
        cell.View->Picture = nullptr;
        cell.Code = map::kGround;
        return true;
    }

    bool drawWater(TBoardCell &cell, char m) {
        if (m != map::kWater || cell.Shown != mark::kRedraw)
            return false;
        cell.View->Picture = f_.Random(2) == 1 ? f_.water1.Picture : f_.water2.Picture;
        cell.Code = map::kWater;
        cell.Shown = mark::kDrawnOnce;
        return true;
    }

    bool drawPlayerGoldHouse(TBoardCell &cell, char m) {
        return drawGoldHouse(cell, m, map::kPlayerGoldHouse);
    }
    bool drawComputerGoldHouse(TBoardCell &cell, char m) {
        return drawGoldHouse(cell, m, map::kComputerGoldHouse);
    }
    bool drawGoldHouse(TBoardCell &cell, char m, char gold) {
        if (m != gold || cell.Shown != mark::kRedraw)
            return false;
        cell.View->Picture = f_.goldhouse.Picture;
        cell.Code = gold;
        cell.Shown = mark::kDrawnOnce;
        return true;
    }

    // A wall joins exactly those of its four neighbours that hold the same wall; its picture
    // changes only with the shape. A wall left with one neighbour keeps the shape it had, and
    // is drawn as the lone piece only when it has none yet. Always inlined: walls are never at
    // rest, and a call for each of them made the full refresh some 7 % slower.
    [[gnu::always_inline]] bool drawWall(TBoardCell &cell, char m, int r, int c, const Side &side) {
        if (m != side.wall)
            return false;
        const int pattern = (rows_.cell(r, c - 1) == m) | (rows_.cell(r, c + 1) == m) << 1 |
                            (rows_.cell(r - 1, c) == m) << 2 | (rows_.cell(r + 1, c) == m) << 3;
        const WallShape shape = kWallShapes[pattern];
        if (shape.letter != 0 && cell.Shown != shape.letter) {
            cell.View->Picture = side.walls[static_cast<size_t>(shape.picture)]->Picture;
            cell.Shown = shape.letter;
        } else if (shape.letter == 0 && cell.Shown == mark::kRedraw) {
            cell.View->Picture = side.walls[kLoneWallPicture]->Picture;
            cell.Shown = mark::kLoneWall;
        }
        cell.Code = m;
        return true;
    }

    bool drawIndustry(TBoardCell &cell, char m, const Side &side) {
        if (m != side.industry || cell.Shown != mark::kRedraw)
            return false;
        cell.View->Picture = side.industryTile->Picture;
        cell.Code = m;
        cell.Shown = mark::kIndustryTile;
        return true;
    }

    // An industry tile whose 2 x 2 block lies in a full ring of the side's walls becomes the
    // anchor of a cannon, whatever the map now holds there. The cell to its right is drawn anew
    // later in this pass, so that the counting pass finds the cannon not yet drawn.
    bool markCannonAnchor(TBoardCell &cell, int r, int c, const Side &side) {
        if (cell.Shown != mark::kIndustryTile || !ringComplete(r, c, side.wall))
            return false;
        cell.Shown = side.anchor;
        // A complete ring lies on the board, so the anchor is never in the last column.
        f_.Cell(CellNumber(r, c + 1)).Shown = mark::kRedraw;
        return true;
    }

    bool drawHouse(TBoardCell &cell, char m, const Side &side) {
        if (m != side.house || cell.Code != mark::kRedraw)
            return false;
        cell.View->Picture = side.houses[static_cast<size_t>(f_.Random(3))]->Picture;
        cell.Code = m;
        return true;
    }

    // A crater shows one of its two pictures at every refresh, and closes in one of five.
    bool flickerCrater(TBoardCell &cell, char m) {
        if (m != map::kGround || cell.Code != mark::kCrater)
            return false;
        cell.View->Picture = f_.Random(2) == 0 ? f_.hole1.Picture : f_.hole2.Picture;
        if (f_.Random(5) == 1)
            cell.Code = mark::kCraterClosed;
        return true;
    }

    // The twelve cells round the 2 x 2 block whose top-left cell is (r, c) all hold `wall`.
    // Positions off the board read as ground, so a ring must lie wholly on it.
    bool ringComplete(int r, int c, char wall) const {
        for (int cc = c - 1; cc <= c + 2; ++cc)
            if (rows_.cell(r - 1, cc) != wall || rows_.cell(r + 2, cc) != wall)
                return false;
        for (int rr = r; rr <= r + 1; ++rr)
            if (rows_.cell(rr, c - 1) != wall || rows_.cell(rr, c + 2) != wall)
                return false;
        return true;
    }

    bool cannonBlock(int n, const Side &side, std::array<TBoardCell *, 4> &block);
    static bool allMarked(const std::array<TBoardCell *, 4> &block, char mark);
    static void drawCannon(const std::array<TBoardCell *, 4> &block, const Side &side);
    void countPlayerCannon(int n);
    void countComputerCannon(int n);

    TMainForm &f_;
    const MapRows &rows_;
    const Side player_;
    const Side computer_;
};

// The four cells of the cannon whose anchor is cell n, when the three others all hold the
// side's industry code; the ring is not looked at again.
bool Refresh::cannonBlock(int n, const Side &side, std::array<TBoardCell *, 4> &block) {
    if (f_.Cell(n).Shown != side.anchor || ColumnOf(n) == kCols || RowOf(n) == kRows)
        return false;
    block = {&f_.Cell(n), &f_.Cell(n + 1), &f_.Cell(n + kCols), &f_.Cell(n + kCols + 1)};
    for (int i = 1; i < 4; ++i)
        if (block[static_cast<size_t>(i)]->Code != side.industry)
            return false;
    return true;
}

bool Refresh::allMarked(const std::array<TBoardCell *, 4> &block, char mark) {
    return block[1]->Shown == mark && block[2]->Shown == mark && block[3]->Shown == mark;
}

void Refresh::drawCannon(const std::array<TBoardCell *, 4> &block, const Side &side) {
    for (size_t i = 0; i < 4; ++i)
        block[i]->View->Picture = side.cannon[i]->Picture;
}

// A player's cannon counts; one not yet drawn as such is drawn, sounds, and is marked drawn.
void Refresh::countPlayerCannon(int n) {
    std::array<TBoardCell *, 4> block;
    if (!cannonBlock(n, player_, block))
        return;
    ++f_.CannonTally1;
    if (!allMarked(block, mark::kPlayerCannonPart)) {
        drawCannon(block, player_);
        f_.RestartSound(cue::kPlayerCannon);
        for (size_t i = 1; i < 4; ++i)
            block[i]->Shown = mark::kPlayerCannonPart;
    }
}

// A computer's cannon counts; one not yet drawn sounds and is drawn, and its cells are marked
// unless the one to the right of the anchor already is.
void Refresh::countComputerCannon(int n) {
    std::array<TBoardCell *, 4> block;
    if (!cannonBlock(n, computer_, block))
        return;
    ++f_.CannonTally2;
    if (!allMarked(block, mark::kComputerCannonPart)) {
        f_.RestartSound(cue::kComputerCannon);
        drawCannon(block, computer_);
    }
    if (block[1]->Shown != mark::kComputerCannonPart)
        for (size_t i = 1; i < 4; ++i)
            block[i]->Shown = mark::kComputerCannonPart;
}

void Refresh::countingPass() {
    f_.ComputerGoldHouse = false;
    for (int n = 1; n <= kCells; ++n) {
        const TBoardCell &cell = f_.Cell(n);
        if (cell.Code == map::kComputerGoldHouse)
            f_.ComputerGoldHouse = true;
        else if (cell.Code == map::kPlayerHouse)
            ++f_.HouseTally1;
        else if (cell.Code == map::kComputerHouse)
            ++f_.HouseTally2;
        else if (cell.Shown == mark::kPlayerAnchor)
            countPlayerCannon(n);
        else if (cell.Shown == mark::kComputerAnchor)
            countComputerCannon(n);
    }
}

} // namespace

void RefreshBoardBy(TMainForm &f, RefreshPass pass) {
    f.CannonTally1 = f.CannonTally2 = f.HouseTally1 = f.HouseTally2 = 0;
    const MapRows rows(f.MemoBana);
    Refresh refresh(f, rows);
    refresh.drawingPass(pass == RefreshPass::PassingCellsAtRest);
    refresh.countingPass();

    f.AntalKan1.Caption = std::to_string(f.CannonTally1);
    f.AntalKan2.Caption = std::to_string(f.CannonTally2);
    f.AntalHus1.Caption = std::to_string(f.HouseTally1);
    f.AntalHus2.Caption = std::to_string(f.HouseTally2);
    f.GaugeIndustry.setProgress(TMainForm::LabelValue(f.AntalKan1));
    f.GaugeHouse.setProgress(TMainForm::LabelValue(f.AntalHus1));
    f.Tips.Update(); // a tip on show follows the counters
}

void TMainForm::RefreshBoard() {
    RefreshBoardBy(*this, RefreshPass::PassingCellsAtRest);
}

void TMainForm::TimerritaTimer() {
    RefreshBoard();
}

} // namespace kv
