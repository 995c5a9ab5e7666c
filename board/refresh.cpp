// The board refresh: brings the tile views in step with the map text and counts both sides.
#include "app/main_form.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kv {

namespace {

// The map rows as the refresh reads them: rows 1..30 and columns 1..50 of the map text, with a
// border of character 0 (which matches nothing) all round, wide enough for the ring of any
// cell. Neighbours and rings are then plain array reads: the refresh runs up to eleven times a
// click, and reading the rows as strings with bounds checks was most of its cost.
struct MapGrid {
    char at[kRows + 3][kCols + 3] = {};

    explicit MapGrid(const TextLines& map) {
        const std::vector<std::string>& lines = map.lines();
        for (int r = 1; r <= kRows && r < static_cast<int>(lines.size()); ++r) {
            const std::string& s = lines[static_cast<size_t>(r)];
            const size_t n = std::min(s.size(), static_cast<size_t>(kCols));
            std::copy_n(s.data(), n, &at[r][1]);
        }
    }
};

struct WallShape {
    char letter;
    int index; // into the wall picture tables below
};

// The wall piece by which of left, right, up, down hold the same wall character. Bit 0 left,
// bit 1 right, bit 2 up, bit 3 down. Patterns with exactly one neighbour have no shape.
constexpr WallShape kNoShape{0, -1};
constexpr WallShape kShapes[16] = {
    {'I', 7},  // 0b0000 wall9
    kNoShape,  // 0b0001
    kNoShape,  // 0b0010
    {'A', 0},  // 0b0011 wall1: left, right
    kNoShape,  // 0b0100
    {'E', 4},  // 0b0101 wall5: left, up
    {'G', 6},  // 0b0110 wall7: right, up
    {'L', 10}, // 0b0111 wall12: left, right, up
    kNoShape,  // 0b1000
    {'D', 3},  // 0b1001 wall4: left, down
    {'F', 5},  // 0b1010 wall6: right, down
    {'M', 11}, // 0b1011 wall13: left, right, down
    {'B', 1},  // 0b1100 wall2: up, down
    {'N', 9},  // 0b1101 wall11: left, up, down
    {'J', 8},  // 0b1110 wall10: right, up, down
    {'C', 2},  // 0b1111 wall3
};

bool RingComplete(const MapGrid& g, int r, int c, char w) {
    for (int cc = c - 1; cc <= c + 2; ++cc)
        if (g.at[r - 1][cc] != w || g.at[r + 2][cc] != w) return false;
    for (int rr = r; rr <= r + 1; ++rr)
        if (g.at[rr][c - 1] != w || g.at[rr][c + 2] != w) return false;
    return true;
}

// Whether any drawing rule can apply to a cell, from three table lookups: in a steady board
// almost every cell is left alone, and one well-predicted test per cell is far cheaper than
// trying the fourteen rules in turn. A rule applies only if the map character's mask shares a
// bit with what the cell's Code or Shown offers:
//   1 Code '?', '!' or 'H' (ground: rules 1, 2, 9)   2 Code '?' (houses: rules 8, 14)
//   4 Shown '?' (rules 3, 4, 6, 10, 12)               8 Shown '2' (anchors, any character: 7, 13)
//   16 always (walls: rules 5, 11)
struct RuleTables {
    uint8_t map[256] = {}, code[256] = {}, shown[256] = {};
    constexpr RuleTables() {
        for (int i = 0; i < 256; ++i) {
            map[i] = 8;
            shown[i] = 16;
        }
        map[static_cast<unsigned char>('X')] = 1 | 8;
        for (char m : {'3', 'C'}) map[static_cast<unsigned char>(m)] = 2 | 8;
        for (char m : {'W', 'P', 'G', '2', 'B'}) map[static_cast<unsigned char>(m)] = 4 | 8;
        for (char m : {'1', 'A'}) map[static_cast<unsigned char>(m)] = 16;
        code[static_cast<unsigned char>('?')] = 1 | 2;
        code[static_cast<unsigned char>('!')] = 1;
        code[static_cast<unsigned char>('H')] = 1;
        shown[static_cast<unsigned char>('?')] = 4 | 16;
        shown[static_cast<unsigned char>('2')] = 8 | 16;
    }
    bool mayApply(char m, char c, char s) const {
        return (map[static_cast<unsigned char>(m)] &
                (code[static_cast<unsigned char>(c)] | shown[static_cast<unsigned char>(s)])) != 0;
    }
};
constexpr RuleTables kRules;

// The counts by table: what a cell's Code adds to the tallies, packed into one number (a
// player's house in the lowest 20 bits, a computer's house in the next 20, the computer's gold
// house above them; 1500 cells never overflow a field), and whether its Shown marks a cannon
// anchor. Only a cell that adds nothing is tested as an anchor.
constexpr int kTallyBits = 20;
constexpr uint64_t kTallyField = (uint64_t(1) << kTallyBits) - 1;
struct CountTables {
    uint64_t tally[256] = {};
    bool anchor[256] = {};
    constexpr CountTables() {
        tally[static_cast<unsigned char>('3')] = 1;
        tally[static_cast<unsigned char>('C')] = uint64_t(1) << kTallyBits;
        tally[static_cast<unsigned char>('G')] = uint64_t(1) << (2 * kTallyBits);
        anchor[static_cast<unsigned char>('K')] = anchor[static_cast<unsigned char>('P')] = true;
    }
};
constexpr CountTables kCounted;

} // namespace

void TMainForm::RefreshBoard() {
    CannonTally1 = CannonTally2 = HouseTally1 = HouseTally2 = 0;

    const MapGrid rows(MemoBana);

    Image* const playerWalls[12] = {&wall1, &wall2, &wall3, &wall4, &wall5, &wall6,
                                    &wall7, &wall9, &wall10, &wall11, &wall12, &wall13};
    Image* const computerWalls[12] = {&w1, &w2, &w3, &w4, &w5, &w6, &w7, &w9, &w10, &w11, &w12, &w13};

    auto drawWall = [&](TBoardCell& cell, int r, int c, char w, Image* const* pics) {
        const int pattern = (rows.at[r][c - 1] == w) | (rows.at[r][c + 1] == w) << 1 | (rows.at[r - 1][c] == w) << 2 |
                            (rows.at[r + 1][c] == w) << 3;
        const WallShape shape = kShapes[pattern];
        if (shape.letter != 0) {
            if (cell.Shown != shape.letter) {
                cell.View->Picture = pics[shape.index]->Picture;
                cell.Shown = shape.letter;
            }
        } else if (cell.Shown == '?') { // exactly one neighbour: the lone piece, first time only
            cell.View->Picture = pics[7]->Picture;
            cell.Shown = '9';
        }
        cell.Code = w;
    };

    // The drawing rules of one cell, tried in their order. Walls, most of a built-up board, go
    // straight to theirs: no rule before it can apply to them, but for an anchor mark left on a
    // computer's wall (rule 7).
    auto drawCell = [&](TBoardCell& cell, int n, int r, int c, char m) {
        if (m == '1' || (m == 'A' && !(cell.Shown == '2' && RingComplete(rows, r, c, '1')))) {
            drawWall(cell, r, c, m, m == '1' ? playerWalls : computerWalls);
            return;
        }
        Image& view = *cell.View;
        if (m == 'X' && cell.Code == '?') {
            view.Picture = Random(30) == 1 ? tree1.Picture : nullptr;
            cell.Code = 'X';
        } else if (m == 'X' && cell.Code == '!') {
            view.Picture = nullptr;
            cell.Code = 'X';
        } else if (m == 'W' && cell.Shown == '?') {
            view.Picture = Random(2) == 1 ? water1.Picture : water2.Picture;
            cell.Code = 'W';
            cell.Shown = '!';
        } else if (m == 'P' && cell.Shown == '?') {
            view.Picture = goldhouse.Picture;
            cell.Code = 'P';
            cell.Shown = '!';
        } else if (m == '1') {
            drawWall(cell, r, c, '1', playerWalls);
        } else if (m == '2' && cell.Shown == '?') {
            view.Picture = kanon5.Picture;
            cell.Code = '2';
            cell.Shown = '2';
        } else if (cell.Shown == '2' && RingComplete(rows, r, c, '1')) {
            cell.Shown = 'K';
            if (c < kCols) Cell(n + 1).Shown = '?';
        } else if (m == '3' && cell.Code == '?') {
            const int v = Random(3);
            view.Picture = (v == 0 ? house1 : v == 1 ? house2 : house3).Picture;
            cell.Code = '3';
        } else if (m == 'X' && cell.Code == 'H') {
            view.Picture = Random(2) == 0 ? hole1.Picture : hole2.Picture;
            if (Random(5) == 1) cell.Code = '!';
        } else if (m == 'G' && cell.Shown == '?') {
            view.Picture = goldhouse.Picture;
            cell.Code = 'G';
            cell.Shown = '!';
        } else if (m == 'A') {
            drawWall(cell, r, c, 'A', computerWalls);
        } else if (m == 'B' && cell.Shown == '?') {
            view.Picture = kanon10.Picture;
            cell.Code = 'B';
            cell.Shown = '2';
        } else if (cell.Shown == '2' && RingComplete(rows, r, c, 'A')) {
            cell.Shown = 'P';
            if (c < kCols) Cell(n + 1).Shown = '?';
        } else if (m == 'C' && cell.Code == '?') {
            const int v = Random(3);
            view.Picture = (v == 0 ? house4 : v == 1 ? house5 : house6).Picture;
            cell.Code = 'C';
        }
    };

    // Drawing pass, and with it the count of houses and gold houses: a cell's Code is final once
    // the pass has left it (the rules change only the cell itself or, for an anchor, the cell to
    // its right), so each cell is counted right after it is drawn. Cells that may be cannon
    // anchors are noted, in order, with the counts of the cells before them, for the counting
    // pass below.
    struct Anchor {
        int n;
        uint64_t tally; // of the cells before it
    };
    std::array<Anchor, kCells> anchors;
    size_t anchorCount = 0;
    uint64_t tally = 0;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const int n = CellNumber(r, c);
            TBoardCell& cell = Cell(n);
            const char m = rows.at[r][c];
            if (kRules.mayApply(m, cell.Code, cell.Shown)) drawCell(cell, n, r, c, m);
            const uint64_t adds = kCounted.tally[static_cast<unsigned char>(cell.Code)];
            if (kCounted.anchor[static_cast<unsigned char>(cell.Shown)] && adds == 0)
                anchors[anchorCount++] = Anchor{n, tally};
            tally += adds;
        }
    }

    // Counting pass, over the noted cells only: the first of the cases that applies to a cell is
    // a gold house or a house, counted above; then the two kinds of cannon. An anchor can only
    // stand in rows 2..28 and columns 2..48 (its ring must lie on the board), so its right, lower
    // and lower-right cells always exist. Before each sound, which may fail and end the refresh,
    // the tallies are stored as they stand at that cell.
    int cannons1 = 0, cannons2 = 0;
    auto store = [&](uint64_t t) {
        CannonTally1 = cannons1;
        CannonTally2 = cannons2;
        HouseTally1 = static_cast<int>(t & kTallyField);
        HouseTally2 = static_cast<int>(t >> kTallyBits & kTallyField);
        ComputerGoldHouse = (t >> (2 * kTallyBits)) != 0;
    };
    for (size_t i = 0; i < anchorCount; ++i) {
        const Anchor& a = anchors[i];
        const int n = a.n;
        TBoardCell& cell = Cell(n);
        if (cell.Shown == 'K' && n + 51 <= kCells && Cell(n + 1).Code == '2' && Cell(n + 50).Code == '2' &&
            Cell(n + 51).Code == '2') {
            ++cannons1;
            TBoardCell& right = Cell(n + 1);
            TBoardCell& below = Cell(n + 50);
            TBoardCell& belowRight = Cell(n + 51);
            if (!(right.Shown == 'k' && below.Shown == 'k' && belowRight.Shown == 'k')) {
                cell.View->Picture = kanon1.Picture;
                right.View->Picture = kanon2.Picture;
                below.View->Picture = kanon3.Picture;
                belowRight.View->Picture = kanon4.Picture;
                store(a.tally);
                RestartSound(7);
                right.Shown = below.Shown = belowRight.Shown = 'k';
            }
        } else if (cell.Shown == 'P' && n + 51 <= kCells && Cell(n + 1).Code == 'B' &&
                   Cell(n + 50).Code == 'B' && Cell(n + 51).Code == 'B') {
            ++cannons2;
            TBoardCell& right = Cell(n + 1);
            TBoardCell& below = Cell(n + 50);
            TBoardCell& belowRight = Cell(n + 51);
            if (!(right.Shown == 'p' && below.Shown == 'p' && belowRight.Shown == 'p')) {
                store(a.tally);
                RestartSound(8);
                cell.View->Picture = kanon6.Picture;
                right.View->Picture = kanon7.Picture;
                below.View->Picture = kanon8.Picture;
                belowRight.View->Picture = kanon9.Picture;
            }
            if (right.Shown != 'p') right.Shown = below.Shown = belowRight.Shown = 'p';
        }
    }
    store(tally);

    AntalKan1.Caption = std::to_string(CannonTally1);
    AntalKan2.Caption = std::to_string(CannonTally2);
    AntalHus1.Caption = std::to_string(HouseTally1);
    AntalHus2.Caption = std::to_string(HouseTally2);
    GaugeIndustry.setProgress(LabelValue(AntalKan1));
    GaugeHouse.setProgress(LabelValue(AntalHus1));
    Tips.Update(); // a tip on show follows the counters
}

void TMainForm::TimerritaTimer() { RefreshBoard(); }

} // namespace kv
