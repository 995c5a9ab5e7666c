// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turn: one tick of TimerDator plays one to six passes, each aiming, sweeping the
// board (crumbling, the shot, building) and refreshing; then the player may have lost.
#include "app/main_form.h"
#include "opponent/build.h"

#include <algorithm>

namespace kv {

namespace {

constexpr uint32_t kWarnRed = rgba(255, 0, 0);
constexpr uint32_t kWarnGreen = rgba(0, 128, 0);

// A low gauge blinks at the rhythm of the ticks; a healthy one is green.
void WarnIfLow(Gauge &g) {
    if (g.Progress() < 4)
        g.ForeColor = g.ForeColor == kWarnRed ? kWarnGreen : kWarnRed;
    else
        g.ForeColor = kWarnGreen;
}

struct AimPoint {
    int X = 0;
    int Y = 0;
    bool none() const { return X == 0 && Y == 0; }
};

// Odd draws pull the coordinate back, even ones push it on.
int Scatter(int v, int s) {
    return s % 2 != 0 ? v - s : v + s;
}

// The scans go through cells 1 to 1499 and take the first cell they accept.
constexpr int kLastScanned = kCells - 1;

// The player's cannons nearer the top are the likelier targets: every cell gets a draw, and an
// anchor is taken only when its draw is 1.
bool CannonScan(TMainForm &f, AimPoint &aim) {
    const int cannons = TMainForm::LabelValue(f.AntalKan1);
    for (int n = 1; n <= kLastScanned; ++n) {
        const int d = f.Random(cannons + 1);
        if (f.Cell(n).Shown == mark::kPlayerAnchor && d == 1) {
            aim = {f.Cell(n).View->Left, f.Cell(n).View->Top};
            // The more houses the computer has, the closer its cannon shots fall.
            auto spread = [&f] {
                const int h = TMainForm::LabelValue(f.AntalHus2);
                return h > 30 ? f.Random(10) : f.Random(40 - h);
            };
            aim.X = Scatter(aim.X, spread());
            aim.Y = Scatter(aim.Y, spread());
            return true;
        }
    }
    return false;
}

// The first house in reading order. Each cell passed gets the same kind of draw as in the
// cannon scan (0 to the player's house count); it decides nothing, but keeps the sequence of
// random draws of a replay.
bool HouseScan(TMainForm &f, AimPoint &aim) {
    const int houses = TMainForm::LabelValue(f.AntalHus1);
    for (int n = 1; n <= kLastScanned; ++n) {
        f.Random(houses + 1);
        if (f.Cell(n).Code == map::kPlayerHouse) {
            aim = {f.Cell(n).View->Left, f.Cell(n).View->Top};
            aim.X = Scatter(aim.X, f.Random(50));
            const int s = f.Random(50);
            aim.Y = s % 2 != 0 ? aim.Y - s : aim.Y + 1;
            return true;
        }
    }
    return false;
}

bool WallScan(TMainForm &f, AimPoint &aim) {
    for (int n = 1; n <= kLastScanned; ++n) {
        if (f.Cell(n).Code == map::kPlayerWall) {
            aim = {f.Cell(n).View->Left, f.Cell(n).View->Top};
            aim.X = Scatter(aim.X, f.Random(50));
            aim.Y = Scatter(aim.Y, f.Random(50));
            return true;
        }
    }
    return false;
}

// The computer shoots only with a cannon of its own and while its firing window is open.
AimPoint Aim(TMainForm &f) {
    AimPoint aim;
    if (TMainForm::LabelValue(f.AntalKan2) == 0 || !f.FiringWindow)
        return aim;
    if (!CannonScan(f, aim) && !HouseScan(f, aim))
        WallScan(f, aim);
    // Snapped to the tile grid, a negative coordinate moves towards 0 and stays off the board.
    aim.X = SnapToTileLeft(aim.X);
    aim.Y = SnapToTileTop(aim.Y);
    return aim;
}

// A shot lands on cell n at (r, c): whatever stood there becomes a crater.
void Hit(TMainForm &f, MapRows &rows, int n, int r, int c, bool &goldHouseHit) {
    const char m = rows.cell(r, c);
    // Any hit on the player's gold house ends the game, also in row 1 or column 1.
    if (m == map::kPlayerGoldHouse)
        goldHouseHit = true;
    f.RestartSound(m == map::kGround ? cue::kComputerShotOnGround : cue::kComputerShotOnBuilding);
    f.Impacts.Show(r, c, m == map::kGround ? ImpactKind::Ground : ImpactKind::Hit);
    rows.set(r, c, map::kGround);
    TBoardCell &cell = f.Cell(n);
    cell.Code = mark::kCrater;
    cell.Shown = mark::kRedraw;
}

void Pass(TMainForm &f, bool &goldHouseHit) {
    const AimPoint aim = Aim(f);
    const int build = f.Random(kCells); // 0 names no cell; 1500 is never drawn
    const bool crumbling = TMainForm::LabelValue(f.AntalKan2) == 0;
    const int middle = f.musyta.Width / 2;

    MapRows rows(f.MemoBana);
    try {
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kCols; ++c) {
                const int n = CellNumber(r, c);
                TBoardCell &cell = f.Cell(n);
                // Without cannons the computer's industry crumbles. The draw is made only for
                // its industry cells, so that a board without crumbling draws nothing here.
                if (crumbling && cell.Code == map::kComputerIndustry && f.Random(10) == 1) {
                    rows.set(r, c, map::kGround);
                    cell.Code = cell.Shown = mark::kRedraw;
                }
                if (!aim.none() && cell.View->Left == aim.X && cell.View->Top == aim.Y) {
                    if (cell.Code != map::kWater) {
                        Hit(f, rows, n, r, c, goldHouseHit);
                        continue;
                    }
                    f.Impacts.Show(r, c, ImpactKind::Splash); // water swallows the shot
                }
                if (n == build && cell.View->Left > middle)
                    opponent::Build(f, rows, n);
            }
        }
    } catch (...) {
        // A failing sound ends the tick, but what was changed so far stays in the map text as
        // it stays on the board.
        rows.writeBack(f.MemoBana);
        throw;
    }
    rows.writeBack(f.MemoBana);
    f.RefreshBoard();
}

} // namespace

void TMainForm::TimerDatorTimer() {
    TimerDator.setInterval((Random(10) + 1) * 100);
    WarnIfLow(GaugeIndustry);
    WarnIfLow(GaugeHouse);

    const int passes = 1 + std::min(5, LabelValue(AntalKan2) / 4);
    bool goldHouseHit = false;
    for (int p = 0; p < passes; ++p)
        Pass(*this, goldHouseHit);

    if (LabelValue(AntalKan1) == 0 || LabelValue(AntalHus1) == 0 || goldHouseHit)
        GameOver();
}

} // namespace kv
