// SPDX-License-Identifier: GPL-3.0-or-later
// The player's click on the board: building on the own half, firing at the opponent's, and
// the end of a won level.
#include "app/main_form.h"
#include "board/map_rows.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

constexpr int kMaxShotsCannons = 10; // eleven shots at most

void ApplyBuildingRules(TMainForm &f, MapRows &rows, int row, int col) {
    TBoardCell &cell = f.Cell(CellNumber(row, col));
    const Neighbours nb = NeighboursOf(f.Board, rows, row, col);
    if (cell.Code == map::kGround && !nb.all(map::kGround)) {
        // Without a house anything may be built next to anything; with houses only next to
        // one of the player's walls.
        const bool allowed = f.AntalHus1.Caption == "0" || nb.any(map::kPlayerWall);
        if (allowed && (f.BuildTool == tool::kWall || f.BuildTool == tool::kIndustry)) {
            // The sound comes first so that a failing sound leaves the mark and the map agreeing.
            f.RestartSound(cue::kBuild);
            cell.Code = f.BuildTool;
            rows.set(row, col, f.BuildTool);
        } else if (allowed && f.BuildTool == tool::kHouse) {
            f.RestartSound(cue::kHouseOrRefused);
            cell.Code = mark::kRedraw; // the refresh draws the house and counts it
            rows.set(row, col, map::kPlayerHouse);
        } else {
            f.RestartSound(cue::kHouseOrRefused);
        }
    }
    if (f.BuildTool == tool::kGround && cell.Code != map::kWater &&
        cell.Code != map::kPlayerGoldHouse) {
        f.RestartSound(cue::kClear);
        cell.Code = mark::kRedraw;
        rows.set(row, col, map::kGround);
    }
    if (cell.Code == map::kWater)
        f.RestartSound(cue::kWater);
    cell.Shown = mark::kRedraw;
}

// Returns true when the shot hit the computer's gold house.
bool ApplyShotRules(TMainForm &f, MapRows &rows, int row, int col) {
    TBoardCell &cell = f.Cell(CellNumber(row, col));
    if (cell.Code == map::kComputerGoldHouse) {
        f.RestartSound(cue::kShotOnBuilding);
        f.Impacts.Show(row, col, ImpactKind::Hit);
        return true;
    }
    if (cell.Code == map::kWater)
        f.Impacts.Show(row, col, ImpactKind::Splash); // and the shot is lost
    if (cell.Code == map::kWater || cell.Code == map::kPlayerGoldHouse)
        return false;
    const bool openGround = rows.cell(row, col) == map::kGround;
    f.RestartSound(openGround ? cue::kShotOnGround : cue::kShotOnBuilding);
    f.Impacts.Show(row, col, openGround ? ImpactKind::Ground : ImpactKind::Hit);
    cell.Code = mark::kCrater;
    cell.Shown = mark::kRedraw;
    rows.set(row, col, map::kGround);
    return false;
}

} // namespace

void TMainForm::musytaClick() {
    const int cannons = std::min(LabelValue(AntalKan1), kMaxShotsCannons);
    bool won = false;
    // One pass more than the player has cannons: with none, the click still builds once.
    for (int pass = 0; pass <= cannons; ++pass) {
        // Every pass re-aims from where the last one left the marker, so shots wander.
        musytaMouseMove(marker.Left, marker.Top);
        MapRows rows(MemoBana);
        if (const auto at = CellAtTile(marker.Left, marker.Top)) {
            if (marker.Left < kHalfBoard)
                ApplyBuildingRules(*this, rows, at->row, at->col);
            else if (cannons >= 1 && ApplyShotRules(*this, rows, at->row, at->col))
                won = true;
        }
        rows.writeBack(MemoBana, 1, kRows);
        RefreshBoard();
    }
    // A win is acted on once, after the last shot, however many shots hit the gold house.
    if (won)
        LevelWon();
}

void TMainForm::LevelWon() {
    StopPlay();
    if (LevelNumber >= 10) {
        Labelq.Caption = "You Won!";
        LoopSound(cue::kTheme);
        ShowGreyCovers(true);
    } else {
        ++LevelNumber;
        Labelq.Caption = "Click for level " + std::to_string(LevelNumber);
        LoopSound(cue::kLevelWon);
    }
    panelq.Visible = true;
    panelq.Enabled = true;
    Labelq.Visible = true;
}

} // namespace kv
