// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's turn: one tick of TimerDator plays one to six passes, each aiming, sweeping the
// board (crumbling, the shot, building) and refreshing; then the player may have lost.
#include "board/refresh.h"
#include "model/constants.h"
#include "opponent/opponent.h"
#include "shell/sound_cues.h"

#include <algorithm>

namespace kv {

namespace {

// A low gauge blinks at the rhythm of the ticks; a healthy one is green.
void WarnIfLow(int value, bool &red) {
    red = value < rules::kLowGauge ? !red : false;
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
AimPoint TileOf(int n) {
    return {TileLeft(ColumnOf(n)), TileTop(RowOf(n))};
}

bool CannonScan(GameModel &m, AimPoint &aim) {
    const int cannons = m.counted.playerCannons;
    for (int n = 1; n <= kLastScanned; ++n) {
        const int d = m.Random(cannons + 1);
        if (m.board.cell(n).Shown == ShownMark::PlayerAnchor && d == 1) {
            aim = TileOf(n);
            // The more houses the computer has, the closer its cannon shots fall.
            auto spread = [&m] {
                const int h = m.counted.computerHouses;
                return h > rules::kMostHousesForSpread ? m.Random(rules::kClosestCannonSpread)
                                                       : m.Random(rules::kCannonSpread - h);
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
bool HouseScan(GameModel &m, AimPoint &aim) {
    const int houses = m.counted.playerHouses;
    for (int n = 1; n <= kLastScanned; ++n) {
        m.Random(houses + 1);
        if (m.board.cell(n).Code == CodeMark::PlayerHouse) {
            aim = TileOf(n);
            aim.X = Scatter(aim.X, m.Random(rules::kBuildingSpread));
            const int s = m.Random(rules::kBuildingSpread);
            aim.Y = s % 2 != 0 ? aim.Y - s : aim.Y + 1;
            return true;
        }
    }
    return false;
}

bool WallScan(GameModel &m, AimPoint &aim) {
    for (int n = 1; n <= kLastScanned; ++n) {
        if (m.board.cell(n).Code == CodeMark::PlayerWall) {
            aim = TileOf(n);
            aim.X = Scatter(aim.X, m.Random(rules::kBuildingSpread));
            aim.Y = Scatter(aim.Y, m.Random(rules::kBuildingSpread));
            return true;
        }
    }
    return false;
}

// The computer shoots only with a cannon of its own and while its firing window is open.
AimPoint Aim(GameModel &m) {
    AimPoint aim;
    if (m.counted.computerCannons == 0 || !m.firingWindow)
        return aim;
    if (!CannonScan(m, aim) && !HouseScan(m, aim))
        WallScan(m, aim);
    // Snapped to the tile grid, a negative coordinate moves towards 0 and stays off the board.
    aim.X = SnapToTileLeft(aim.X);
    aim.Y = SnapToTileTop(aim.Y);
    return aim;
}

// A shot lands on cell n at (r, c): whatever stood there becomes a crater.
void Hit(GameHost &host, TBoardCell &cell, int r, int c, bool &goldHouseHit) {
    const MapChar was = cell.Map;
    // Any hit on the player's gold house ends the game, also in row 1 or column 1.
    if (was == MapChar::PlayerGoldHouse)
        goldHouseHit = true;
    const bool ground = was == MapChar::Ground;
    host.RestartSound(ground ? cue::kComputerShotOnGround : cue::kComputerShotOnBuilding);
    host.ShowImpact(r, c, ground ? ImpactKind::Ground : ImpactKind::Hit);
    cell.Map = MapChar::Ground;
    cell.Code = CodeMark::Crater;
    cell.Shown = ShownMark::Redraw;
}

void Sweep(GameModel &m, GameHost &host, const AimPoint &aim, int build, bool &goldHouseHit) {
    const bool crumbling = m.counted.computerCannons == 0;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            const int n = CellNumber(r, c);
            TBoardCell &cell = m.board.cell(n);
            // Without cannons the computer's industry crumbles. The draw is made only for its
            // industry cells, so that a board without crumbling draws nothing here.
            if (crumbling && cell.Code == CodeMark::ComputerIndustry &&
                m.Random(rules::kCrumbleOdds) == 1) {
                cell.Map = MapChar::Ground;
                cell.Code = CodeMark::Redraw;
                cell.Shown = ShownMark::Redraw;
            }
            if (!aim.none() && TileLeft(c) == aim.X && TileTop(r) == aim.Y) {
                if (cell.Code != CodeMark::Water) {
                    Hit(host, cell, r, c, goldHouseHit);
                    continue;
                }
                host.ShowImpact(r, c, ImpactKind::Splash); // water swallows the shot
            }
            if (n == build && TileLeft(c) > kHalfBoard)
                opponent::Build(m, host, n);
        }
    }
}

void Pass(GameModel &m, GameHost &host, bool &goldHouseHit) {
    const AimPoint aim = Aim(m);
    const int build = m.Random(kCells); // 0 names no cell; 1500 is never drawn
    try {
        Sweep(m, host, aim, build, goldHouseHit);
    } catch (...) {
        // A failing sound ends the tick; what was changed so far stays, and the lines the pass
        // read come back cut as after a whole one.
        m.board.cutAllRead();
        throw;
    }
    m.board.cutAllRead();
    RefreshBoard(m, host);
}

} // namespace

void ComputerTick(GameModel &m, GameHost &host) {
    host.SetTimerInterval(GameTimer::Computer,
                          (m.Random(rules::kComputerTickSteps) + 1) * rules::kComputerTickStepMs);
    WarnIfLow(m.gauges.cannons, m.gauges.cannonsRed);
    WarnIfLow(m.gauges.houses, m.gauges.housesRed);

    const int passes = 1 + std::min(rules::kMostExtraPasses,
                                    m.counted.computerCannons / rules::kCannonsPerExtraPass);
    bool goldHouseHit = false;
    for (int p = 0; p < passes; ++p)
        Pass(m, host, goldHouseHit);

    if (m.counted.playerCannons == 0 || m.counted.playerHouses == 0 || goldHouseHit)
        GameOver(m, host);
}

} // namespace kv
