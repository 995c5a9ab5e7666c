// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's building: single pieces and walled houses on odd build cells, ready cannon
// blocks on even ones.
#include "model/constants.h"
#include "opponent/opponent.h"
#include "shell/sound_cues.h"

namespace kv::opponent {

namespace {

// Something other than open ground touches the cell. A crater beside the cell is no ground (its
// code is 'H'), one above or below is (its map character is 'X').
bool Touches(const Board &board, int r, int c) {
    return !NeighboursOf(board, r, c).all(MapChar::Ground);
}

void Redraw(TBoardCell &cell) {
    cell.Code = CodeMark::Redraw;
    cell.Shown = ShownMark::Redraw;
}

// Walls the spot in and makes it a house, or the new gold house while the computer has none.
void GrowWalls(GameModel &m, GameHost &host, int n, int r, int c) {
    struct Offset {
        int dr, dc;
    };
    // Above, above right, above left, below left, below right, below, left, right.
    constexpr Offset kAround[8] = {{-1, 0}, {-1, 1}, {-1, -1}, {1, -1},
                                   {1, 1},  {1, 0},  {0, -1},  {0, 1}};
    for (const Offset &o : kAround) {
        const int rr = r + o.dr, cc = c + o.dc;
        if (!OnBoard(rr, cc) || m.board.map(rr, cc) != MapChar::Ground)
            continue;
        m.board.setMap(rr, cc, MapChar::ComputerWall);
        Redraw(m.board.at(rr, cc));
    }
    TBoardCell &cell = m.board.cell(n);
    Redraw(cell);
    cell.Map = MapChar::ComputerHouse;
    if (!m.computerGoldHouse) {
        host.RestartSound(cue::kComputerGoldHouse);
        m.computerGoldHouse = true;
        cell.Code = CodeMark::ComputerGoldHouse;
        cell.Map = MapChar::ComputerGoldHouse;
    }
}

void BuildSingle(GameModel &m, GameHost &host, int n, int r, int c) {
    TBoardCell &cell = m.board.cell(n);
    if (cell.Code == CodeMark::Ground && Touches(m.board, r, c)) {
        const int d = m.Random(2);
        cell.Code = CodeMark::Redraw;
        if (d == 1 && m.counted.computerHouses < rules::kComputerHouseCap) {
            cell.Map = MapChar::ComputerHouse;
            host.RestartSound(cue::kComputerHouse);
        } else {
            cell.Map = MapChar::ComputerWall;
            host.RestartSound(cue::kComputerWall);
        }
        return;
    }
    const Neighbours nb = NeighboursOf(m.board, r, c);
    if (cell.Code == CodeMark::ComputerWall &&
        (nb.any(MapChar::ComputerHouse) || nb.any(MapChar::ComputerIndustry) ||
         !m.computerGoldHouse))
        GrowWalls(m, host, n, r, c);
}

// A 4 x 4 block: a ring of twelve walls around 2 x 2 industry cells, a finished cannon once
// the refresh has recognised it.
void BuildCannon(GameModel &m, int r, int c) {
    if (c < rules::kCannonFirstCol || c > rules::kCannonLastCol || r < rules::kCannonFirstRow ||
        r > rules::kCannonLastRow)
        return;
    // Houses and finished cannons of the computer are kept; the row below the block counts too.
    for (int rr = r; rr <= r + 4; ++rr)
        for (int cc = c; cc <= c + 3; ++cc) {
            const TBoardCell &cell = m.board.at(rr, cc);
            if (cell.Code == CodeMark::ComputerHouse || cell.Shown == ShownMark::ComputerCannonPart)
                return;
        }
    if (!Touches(m.board, r, c))
        return;
    for (int dr = 0; dr < 4; ++dr)
        for (int dc = 0; dc < 4; ++dc) {
            const bool industry = (dr == 1 || dr == 2) && (dc == 1 || dc == 2);
            m.board.setMap(r + dr, c + dc,
                           industry ? MapChar::ComputerIndustry : MapChar::ComputerWall);
            Redraw(m.board.at(r + dr, c + dc));
        }
}

} // namespace

void Build(GameModel &m, GameHost &host, int n) {
    const int r = RowOf(n);
    const int c = ColumnOf(n);
    if (n % 2 != 0)
        BuildSingle(m, host, n, r, c);
    else
        BuildCannon(m, r, c);
}

} // namespace kv::opponent
