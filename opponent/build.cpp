// The computer's building: single pieces and walled houses on odd build cells, ready cannon
// blocks on even ones.
#include "opponent/pass_rows.h"

namespace kv::opponent {

namespace {

bool IsHouseOrIndustry(char ch) {
    return ch == map::kComputerHouse || ch == map::kComputerIndustry;
}

// Something other than open ground touches the cell: the codes of the cells before and after
// it on the board, the map characters above and below it. A crater beside the cell is no
// ground (its code is 'H'), one above or below is (its map character is 'X').
bool Touches(TMainForm &f, const PassRows &rows, int n, int r, int c) {
    return !(CodeOrGround(f, n - 1) == map::kGround && CodeOrGround(f, n + 1) == map::kGround &&
             MapOrGround(rows, r - 1, c) == map::kGround && MapOrGround(rows, r + 1, c) == map::kGround);
}

void Redraw(TBoardCell &cell) {
    cell.Code = cell.Shown = mark::kRedraw;
}

// Walls the spot in and makes it a house, or the new gold house while the computer has none.
void GrowWalls(TMainForm &f, PassRows &rows, int n, int r, int c) {
    struct Offset {
        int dr, dc;
    };
    // Above, above right, above left, below left, below right, below, left, right.
    constexpr Offset kAround[8] = {{-1, 0}, {-1, 1}, {-1, -1}, {1, -1},
                                   {1, 1},  {1, 0},  {0, -1},  {0, 1}};
    for (const Offset &o : kAround) {
        const int rr = r + o.dr, cc = c + o.dc;
        if (!PassRows::onBoard(rr, cc) || rows.at(rr, cc) != map::kGround)
            continue;
        rows.set(rr, cc, map::kComputerWall);
        Redraw(f.Cell(TMainForm::CellNumber(rr, cc)));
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

void BuildSingle(TMainForm &f, PassRows &rows, int n, int r, int c) {
    TBoardCell &cell = f.Cell(n);
    if (cell.Code == map::kGround && Touches(f, rows, n, r, c)) {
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
    if (cell.Code == map::kComputerWall &&
        (IsHouseOrIndustry(CodeOrGround(f, n - 1)) || IsHouseOrIndustry(CodeOrGround(f, n + 1)) ||
         IsHouseOrIndustry(MapOrGround(rows, r - 1, c)) ||
         IsHouseOrIndustry(MapOrGround(rows, r + 1, c)) || !f.ComputerGoldHouse))
        GrowWalls(f, rows, n, r, c);
}

// A 4 x 4 block: a ring of twelve walls around 2 x 2 industry cells, a finished cannon once
// the refresh has recognised it.
void BuildCannon(TMainForm &f, PassRows &rows, int n, int r, int c) {
    if (c < 31 || c > 44 || r < 1 || r > 24)
        return;
    // Houses and finished cannons of the computer are kept; the row below the block counts too.
    for (int rr = r; rr <= r + 4; ++rr)
        for (int cc = c; cc <= c + 3; ++cc) {
            const TBoardCell &cell = f.Cell(TMainForm::CellNumber(rr, cc));
            if (cell.Code == map::kComputerHouse || cell.Shown == mark::kComputerCannonPart)
                return;
        }
    if (!Touches(f, rows, n, r, c))
        return;
    for (int dr = 0; dr < 4; ++dr)
        for (int dc = 0; dc < 4; ++dc) {
            const bool industry = (dr == 1 || dr == 2) && (dc == 1 || dc == 2);
            rows.set(r + dr, c + dc, industry ? map::kComputerIndustry : map::kComputerWall);
            Redraw(f.Cell(TMainForm::CellNumber(r + dr, c + dc)));
        }
}

} // namespace

void Build(TMainForm &form, PassRows &rows, int n) {
    const int r = (n - 1) / kCols + 1;
    const int c = (n - 1) % kCols + 1;
    if (n % 2 != 0)
        BuildSingle(form, rows, n, r, c);
    else
        BuildCannon(form, rows, n, r, c);
}

} // namespace kv::opponent
