// The player's click on the board: building on the own half, firing at the opponent's, and
// the end of a won level.
#include "app/main_form.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

constexpr int kHalfBoard = 750 / 2;
constexpr int kMaxShotsCannons = 10; // eleven shots at most

using Rows = std::array<std::string, kRows>;

// Character `col` of a line of the map text. Line 0 holds only the level number and there is
// no line 31 below row 30; a neighbour the map has no character for counts as open ground
// 'X', the same as the empty ground around it.
char LineCharAt(const TextLines& map, int line, int col) {
    const auto& lines = map.lines();
    if (line < 0 || line >= static_cast<int>(lines.size())) return 'X';
    const std::string& s = lines[static_cast<size_t>(line)];
    return col <= static_cast<int>(s.size()) ? s[static_cast<size_t>(col - 1)] : 'X';
}

// Level starts reject rows shorter than 50 characters; the checks only keep a short row from
// being written past its end.
char RowCharAt(const Rows& rows, int row, int col) {
    const std::string& s = rows[static_cast<size_t>(row - 1)];
    return col <= static_cast<int>(s.size()) ? s[static_cast<size_t>(col - 1)] : 0;
}

void SetRowChar(Rows& rows, int row, int col, char ch) {
    std::string& s = rows[static_cast<size_t>(row - 1)];
    if (col <= static_cast<int>(s.size())) s[static_cast<size_t>(col - 1)] = ch;
}

struct Neighbours {
    std::array<char, 4> around; // left, right, above, below

    bool anyNot(char ch) const {
        return std::any_of(around.begin(), around.end(), [ch](char a) { return a != ch; });
    }
    bool any(char ch) const { return std::find(around.begin(), around.end(), ch) != around.end(); }
};

// Left and right follow the board's order, so column 1 sees the last cell of the row above
// and column 25 the first cell of the opponent's half; above and below come from the map
// text, so row 1 sees the level-number line. The cell before cell 1 and after cell 1500 do
// not exist and count as open ground 'X'.
Neighbours NeighboursOf(TMainForm& f, int row, int col) {
    const int n = TMainForm::CellNumber(row, col);
    return {{n > 1 ? f.Cell(n - 1).Code : 'X', n < kCells ? f.Cell(n + 1).Code : 'X',
             LineCharAt(f.MemoBana, row - 1, col), LineCharAt(f.MemoBana, row + 1, col)}};
}

void ApplyBuildingRules(TMainForm& f, Rows& rows, int row, int col) {
    TBoardCell& cell = f.Cell(TMainForm::CellNumber(row, col));
    const Neighbours nb = NeighboursOf(f, row, col);
    if (cell.Code == 'X' && nb.anyNot('X')) {
        // Without a house anything may be built next to anything; with houses only next to
        // one of the player's walls.
        const bool allowed = f.AntalHus1.Caption == "0" || nb.any('1');
        if (allowed && (f.BuildTool == '1' || f.BuildTool == '2')) {
            // The sound comes first so that a failing sound leaves the mark and the map agreeing.
            f.RestartSound(2);
            cell.Code = f.BuildTool;
            SetRowChar(rows, row, col, f.BuildTool);
        } else if (allowed && f.BuildTool == '3') {
            f.RestartSound(5);
            cell.Code = '?'; // the refresh draws the house and counts it
            SetRowChar(rows, row, col, '3');
        } else {
            f.RestartSound(5);
        }
    }
    if (f.BuildTool == '4' && cell.Code != 'W' && cell.Code != 'P') {
        f.RestartSound(3);
        cell.Code = '?';
        SetRowChar(rows, row, col, 'X');
    }
    if (cell.Code == 'W') f.RestartSound(14);
    cell.Shown = '?';
}

// Returns true when the shot hit the computer's gold house.
bool ApplyShotRules(TMainForm& f, Rows& rows, int row, int col) {
    TBoardCell& cell = f.Cell(TMainForm::CellNumber(row, col));
    if (cell.Code == 'G') {
        f.RestartSound(9);
        f.Impacts.Show(row, col, ImpactKind::Hit);
        return true;
    }
    if (cell.Code == 'W') f.Impacts.Show(row, col, ImpactKind::Splash); // and the shot is lost
    if (cell.Code == 'W' || cell.Code == 'P') return false;
    const bool openGround = RowCharAt(rows, row, col) == 'X';
    f.RestartSound(openGround ? 15 : 9);
    f.Impacts.Show(row, col, openGround ? ImpactKind::Ground : ImpactKind::Hit);
    cell.Code = 'H';
    cell.Shown = '?';
    SetRowChar(rows, row, col, 'X');
    return false;
}

} // namespace

void TMainForm::musytaClick() {
    const int cannons = std::min(LabelValue(AntalKan1), kMaxShotsCannons);
    bool won = false;
    Rows rows;
    // One pass more than the player has cannons: with none, the click still builds once.
    for (int pass = 0; pass <= cannons; ++pass) {
        // Every pass re-aims from where the last one left the marker, so shots wander.
        musytaMouseMove(marker.Left, marker.Top);
        const int left = marker.Left;
        const int top = marker.Top;
        const bool onCell = left >= 0 && left <= 15 * (kCols - 1) && top >= 0 && top <= 12 * (kRows - 1) &&
                            left % 15 == 0 && top % 12 == 0;
        const int row = top / 12 + 1;
        if (onCell) {
            const int col = left / 15 + 1;
            rows[static_cast<size_t>(row - 1)] = ReadRow(row);
            if (left < kHalfBoard)
                ApplyBuildingRules(*this, rows, row, col);
            else if (cannons >= 1 && ApplyShotRules(*this, rows, row, col))
                won = true;
        }
        // Every row goes back whole, read as at most 51 characters: only the clicked row can have
        // changed, so the others are written only where that cut shortens them. Up to eleven
        // passes a click, copying all thirty rows twice a pass cost more than the rules.
        const std::vector<std::string>& lines = MemoBana.lines();
        for (int r = 1; r <= kRows && r < static_cast<int>(lines.size()); ++r)
            if (lines[static_cast<size_t>(r)].size() > 51 && !(onCell && r == row)) WriteRow(r, ReadRow(r));
        if (onCell) WriteRow(row, rows[static_cast<size_t>(row - 1)]);
        RefreshBoard();
    }
    // A win is acted on once, after the last shot, however many shots hit the gold house.
    if (won) LevelWon();
}

void TMainForm::LevelWon() {
    StopPlay();
    if (LevelNumber >= 10) {
        Labelq.Caption = "You Won!";
        LoopSound(0);
        ShowGreyCovers(true);
    } else {
        ++LevelNumber;
        Labelq.Caption = "Click for level " + std::to_string(LevelNumber);
        LoopSound(11);
    }
    panelq.Visible = true;
    panelq.Enabled = true;
    Labelq.Visible = true;
}

} // namespace kv
