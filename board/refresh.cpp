// The board refresh: brings the tile views in step with the map text and counts both sides.
#include "app/main_form.h"

namespace kv {

namespace {

// Map character at (row, col) of the map text; 0 outside rows 1..30, columns 1..50.
char MapAt(const std::vector<std::string>& rows, int r, int c) {
    if (r < 1 || r > kRows || c < 1 || c > kCols) return 0;
    const std::string& s = rows[static_cast<size_t>(r - 1)];
    return c <= static_cast<int>(s.size()) ? s[static_cast<size_t>(c - 1)] : 0;
}

struct WallShape {
    char letter;
    int index; // into the wall picture tables below
};

// The wall piece by which of left, right, up, down hold the same wall character. Bit 0 left,
// bit 1 right, bit 2 up, bit 3 down. Patterns with exactly one neighbour have no shape.
constexpr WallShape kNoShape{0, -1};
WallShape ShapeFor(int pattern) {
    switch (pattern) {
    case 0b0000: return {'I', 7};  // wall9
    case 0b1111: return {'C', 2};  // wall3
    case 0b0110: return {'G', 6};  // wall7: right, up
    case 0b0111: return {'L', 10}; // wall12: left, right, up
    case 0b1110: return {'J', 8};  // wall10: right, up, down
    case 0b1010: return {'F', 5};  // wall6: right, down
    case 0b1011: return {'M', 11}; // wall13: left, right, down
    case 0b1001: return {'D', 3};  // wall4: left, down
    case 0b1101: return {'N', 9};  // wall11: left, up, down
    case 0b0101: return {'E', 4};  // wall5: left, up
    case 0b1100: return {'B', 1};  // wall2: up, down
    case 0b0011: return {'A', 0};  // wall1: left, right
    default: return kNoShape;
    }
}

bool RingComplete(const std::vector<std::string>& rows, int r, int c, char w) {
    for (int cc = c - 1; cc <= c + 2; ++cc)
        if (MapAt(rows, r - 1, cc) != w || MapAt(rows, r + 2, cc) != w) return false;
    for (int rr = r; rr <= r + 1; ++rr)
        if (MapAt(rows, rr, c - 1) != w || MapAt(rows, rr, c + 2) != w) return false;
    return true;
}

} // namespace

void TMainForm::RefreshBoard() {
    CannonTally1 = CannonTally2 = HouseTally1 = HouseTally2 = 0;

    std::vector<std::string> rows(kRows);
    for (int r = 1; r <= kRows; ++r) rows[static_cast<size_t>(r - 1)] = ReadRow(r);

    Image* const playerWalls[12] = {&wall1, &wall2, &wall3, &wall4, &wall5, &wall6,
                                    &wall7, &wall9, &wall10, &wall11, &wall12, &wall13};
    Image* const computerWalls[12] = {&w1, &w2, &w3, &w4, &w5, &w6, &w7, &w9, &w10, &w11, &w12, &w13};

    auto drawWall = [&](TBoardCell& cell, int r, int c, char w, Image* const* pics) {
        int pattern = 0;
        if (MapAt(rows, r, c - 1) == w) pattern |= 1;
        if (MapAt(rows, r, c + 1) == w) pattern |= 2;
        if (MapAt(rows, r - 1, c) == w) pattern |= 4;
        if (MapAt(rows, r + 1, c) == w) pattern |= 8;
        const WallShape shape = ShapeFor(pattern);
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

    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const int n = CellNumber(r, c);
            TBoardCell& cell = Cell(n);
            const char m = MapAt(rows, r, c);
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
        }
    }

    // Counting pass. An anchor can only stand in rows 2..28 and columns 2..48 (its ring must lie
    // on the board), so its right, lower and lower-right cells always exist.
    ComputerGoldHouse = false;
    for (int n = 1; n <= kCells; ++n) {
        TBoardCell& cell = Cell(n);
        if (cell.Code == 'G') {
            ComputerGoldHouse = true;
        } else if (cell.Code == '3') {
            ++HouseTally1;
        } else if (cell.Code == 'C') {
            ++HouseTally2;
        } else if (cell.Shown == 'K' && n + 51 <= kCells && Cell(n + 1).Code == '2' &&
                   Cell(n + 50).Code == '2' && Cell(n + 51).Code == '2') {
            ++CannonTally1;
            TBoardCell& right = Cell(n + 1);
            TBoardCell& below = Cell(n + 50);
            TBoardCell& belowRight = Cell(n + 51);
            if (!(right.Shown == 'k' && below.Shown == 'k' && belowRight.Shown == 'k')) {
                cell.View->Picture = kanon1.Picture;
                right.View->Picture = kanon2.Picture;
                below.View->Picture = kanon3.Picture;
                belowRight.View->Picture = kanon4.Picture;
                RestartSound(7);
                right.Shown = below.Shown = belowRight.Shown = 'k';
            }
        } else if (cell.Shown == 'P' && n + 51 <= kCells && Cell(n + 1).Code == 'B' &&
                   Cell(n + 50).Code == 'B' && Cell(n + 51).Code == 'B') {
            ++CannonTally2;
            TBoardCell& right = Cell(n + 1);
            TBoardCell& below = Cell(n + 50);
            TBoardCell& belowRight = Cell(n + 51);
            if (!(right.Shown == 'p' && below.Shown == 'p' && belowRight.Shown == 'p')) {
                RestartSound(8);
                cell.View->Picture = kanon6.Picture;
                right.View->Picture = kanon7.Picture;
                below.View->Picture = kanon8.Picture;
                belowRight.View->Picture = kanon9.Picture;
            }
            if (right.Shown != 'p') right.Shown = below.Shown = belowRight.Shown = 'p';
        }
    }

    AntalKan1.Caption = std::to_string(CannonTally1);
    AntalKan2.Caption = std::to_string(CannonTally2);
    AntalHus1.Caption = std::to_string(HouseTally1);
    AntalHus2.Caption = std::to_string(HouseTally2);
    GaugeIndustry.setProgress(LabelValue(AntalKan1));
    GaugeHouse.setProgress(LabelValue(AntalHus1));
}

void TMainForm::TimerritaTimer() { RefreshBoard(); }

} // namespace kv
