// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's building: single pieces and walled houses on odd build cells, ready cannon
// blocks on even ones.
#include "opponent/build.h"

namespace kv::opponent {

namespace {

// Something other than open ground touches the cell. A crater beside the cell is no ground (its
// code is 'H'), one above or below is (its map character is 'X').
bool Touches(const TMainForm &f, const MapRows &rows, int r, int c) {
    return !NeighboursOf(f.Board, rows, r, c).all(map::kGround);
}

void Redraw(TBoardCell &cell) {
    cell.Code = cell.Shown = mark::kRedraw;
}

// Walls the spot in and makes it a house, or the new gold house while the computer has none.
void GrowWalls(TMainForm &f, MapRows &rows, int n, int r, int c) {
    struct Offset {
        int dr, dc;
    };
    // Above, above right, above left, below left, below right, below, left, right.
    constexpr Offset kAround[8] = {{-1, 0}, {-1, 1}, {-1, -1}, {1, -1},
                                   {1, 1},  {1, 0},  {0, -1},  {0, 1}};
    for (const Offset &o : kAround) {
        const int rr = r + o.dr, cc = c + o.dc;
        if (!OnBoard(rr, cc) || rows.cell(rr, cc) != map::kGround)
            continue;
        rows.set(rr, cc, map::kComputerWall);
        Redraw(f.Cell(CellNumber(rr, cc)));
    }
    TBoardCell &cell = f.Cell(n);
    Redraw(cell);
    rows.set(r, c, map::kComputerHouse);
    if (!f.ComputerGoldHouse) {
        f.RestartSound(cue::kComputerGoldHouse);
        f.ComputerGoldHouse = true;
        cell.Code = map::kComputerGoldHouse;
        rows.set(r, c, map::kComputerGoldHouse);
    }
}

void BuildSingle(TMainForm &f, MapRows &rows, int n, int r, int c) {
    TBoardCell &cell = f.Cell(n);
    if (cell.Code == map::kGround && Touches(f, rows, r, c)) {
        const int d = f.Random(2);
        cell.Code = mark::kRedraw;
        if (d == 1 && TMainForm::LabelValue(f.AntalHus2) < 10) {
            rows.set(r, c, map::kComputerHouse);
            f.RestartSound(cue::kComputerHouse);
        } else {
            rows.set(r, c, map::kComputerWall);
            f.RestartSound(cue::kComputerWall);
        }
        return;
    }
    const Neighbours nb = NeighboursOf(f.Board, rows, r, c);
    if (cell.Code == map::kComputerWall &&
        (nb.any(map::kComputerHouse) || nb.any(map::kComputerIndustry) || !f.ComputerGoldHouse))
        GrowWalls(f, rows, n, r, c);
}

// A 4 x 4 block: a ring of twelve walls around 2 x 2 industry cells, a finished cannon once
// the refresh has recognised it.
void BuildCannon(TMainForm &f, MapRows &rows, int r, int c) {
    if (c < 31 || c > 44 || r < 1 || r > 24)
        return;
    // Houses and finished cannons of the computer are kept; the row below the block counts too.
    for (int rr = r; rr <= r + 4; ++rr)
        for (int cc = c; cc <= c + 3; ++cc) {
            const TBoardCell &cell = f.Cell(CellNumber(rr, cc));
            if (cell.Code == map::kComputerHouse || cell.Shown == mark::kComputerCannonPart)
                return;
        }
    if (!Touches(f, rows, r, c))
        return;
    for (int dr = 0; dr < 4; ++dr)
        for (int dc = 0; dc < 4; ++dc) {
            const bool industry = (dr == 1 || dr == 2) && (dc == 1 || dc == 2);
            rows.set(r + dr, c + dc, industry ? map::kComputerIndustry : map::kComputerWall);
            Redraw(f.Cell(CellNumber(r + dr, c + dc)));
        }
}

} // namespace

void Build(TMainForm &form, MapRows &rows, int n) {
    const int r = RowOf(n);
    const int c = ColumnOf(n);
    if (n % 2 != 0)
        BuildSingle(form, rows, n, r, c);
    else
        BuildCannon(form, rows, r, c);
}

} // namespace kv::opponent
