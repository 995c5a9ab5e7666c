// SPDX-License-Identifier: GPL-3.0-or-later
// The player's click on the board: building on the own half, firing at the opponent's, and
// the end of a won level.
#include "board/level.h"
#include "board/refresh.h"
#include "model/constants.h"
#include "player/player.h"
#include "shell/campaign.h"
#include "shell/sound_cues.h"

#include <algorithm>

namespace kv {

namespace {

void ApplyBuildingRules(GameModel &m, GameHost &host, int row, int col) {
    TBoardCell &cell = m.board.at(row, col);
    const Neighbours nb = NeighboursOf(m.board, row, col);
    if (cell.Code == CodeMark::Ground && !nb.all(MapChar::Ground)) {
        // Without a house anything may be built next to anything; with houses only next to
        // one of the player's walls.
        const bool allowed = m.counted.playerHouses == 0 || nb.any(MapChar::PlayerWall);
        if (allowed && (m.tool == Tool::Wall || m.tool == Tool::Industry)) {
            // The sound comes first so that a failing sound leaves the marks and the map agreeing.
            host.RestartSound(cue::kBuild);
            const auto built = static_cast<MapChar>(m.tool);
            cell.Code = CodeOf(built);
            cell.Map = built;
        } else if (allowed && m.tool == Tool::House) {
            host.RestartSound(cue::kHouseOrRefused);
            cell.Code = CodeMark::Redraw; // the refresh draws the house and counts it
            cell.Map = MapChar::PlayerHouse;
        } else {
            host.RestartSound(cue::kHouseOrRefused);
            // Ground on open ground has nothing to build; every other tool, or none, was refused.
            if (m.tool != Tool::Ground)
                host.BuildRefused(row, col);
        }
    }
    if (m.tool == Tool::Ground && cell.Code != CodeMark::Water &&
        cell.Code != CodeMark::PlayerGoldHouse) {
        host.RestartSound(cue::kClear);
        cell.Code = CodeMark::Redraw;
        cell.Map = MapChar::Ground;
    }
    if (cell.Code == CodeMark::Water)
        host.RestartSound(cue::kWater);
    cell.Shown = ShownMark::Redraw;
}

// Returns true when the shot hit the computer's gold house.
bool ApplyShotRules(GameModel &m, GameHost &host, int row, int col) {
    TBoardCell &cell = m.board.at(row, col);
    if (cell.Code == CodeMark::ComputerGoldHouse) {
        host.RestartSound(cue::kShotOnBuilding);
        host.ShowImpact(row, col, ImpactKind::Hit);
        return true;
    }
    if (cell.Code == CodeMark::Water)
        host.ShowImpact(row, col, ImpactKind::Splash); // and the shot is lost
    if (cell.Code == CodeMark::Water || cell.Code == CodeMark::PlayerGoldHouse)
        return false;
    const bool openGround = cell.Map == MapChar::Ground;
    host.RestartSound(openGround ? cue::kShotOnGround : cue::kShotOnBuilding);
    host.ShowImpact(row, col, openGround ? ImpactKind::Ground : ImpactKind::Hit);
    cell.Code = CodeMark::Crater;
    cell.Shown = ShownMark::Redraw;
    cell.Map = MapChar::Ground;
    return false;
}

} // namespace

void ClickBoard(GameModel &m, GameHost &host) {
    const int cannons = std::min(m.counted.playerCannons, rules::kMaxShotsCannons);
    bool won = false;
    bool fired = false;
    // One pass more than the player has cannons: with none, the click still builds once.
    for (int pass = 0; pass <= cannons; ++pass) {
        // Every pass re-aims from where the last one left the marker, so shots wander.
        MoveMarker(m, m.marker.left, m.marker.top);
        if (const auto at = CellAtTile(m.marker.left, m.marker.top)) {
            if (m.marker.left < kHalfBoard)
                ApplyBuildingRules(m, host, at->row, at->col);
            else if (cannons >= 1) {
                if (!fired)
                    CountShot(m); // the click's shots count as one, for the records
                fired = true;
                if (ApplyShotRules(m, host, at->row, at->col))
                    won = true;
            }
        }
        m.board.cutRows();
        RefreshBoard(m, host);
    }
    // A win is acted on once, after the last shot, however many shots hit the gold house.
    if (won)
        LevelWon(m, host);
}

void LevelWon(GameModel &m, GameHost &host) {
    StopPlay(m, host);
    if (m.level >= rules::kLastLevel) {
        m.panel.text = "You Won!";
        host.LoopSound(cue::kTheme);
        m.gameOn = false;
    } else {
        ++m.level;
        m.panel.text = "Click for level " + std::to_string(m.level);
        host.LoopSound(cue::kLevelWon);
    }
    m.panel.shown = true;
    m.panel.takesClicks = true;
    RecordWin(m, host);
}

} // namespace kv
