// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor marker: it shows where the next click acts, and over the opponent's half it
// jumps around the mouse by the player's aiming error.
#include "model/constants.h"
#include "player/player.h"

namespace kv {

namespace {

// One axis of the aiming error: an odd draw pulls back, an even one (0 included) pushes on.
int Jitter(GameModel &m, int v, int values) {
    const int d = m.Random(values);
    return d % 2 == 1 ? v - d : v + d;
}

MarkerLook LookOf(Tool tool) {
    switch (tool) {
    case Tool::Wall:
        return MarkerLook::Wall;
    case Tool::Industry:
        return MarkerLook::Industry;
    case Tool::House:
        return MarkerLook::House;
    default:
        return MarkerLook::Plain;
    }
}

} // namespace

void MoveMarker(GameModel &m, int x, int y) {
    m.marker.look = LookOf(m.tool);
    if (x > kHalfBoard) {
        // More houses, a steadier aim.
        const int h = m.counted.playerHouses;
        const int values =
            h <= rules::kMostHousesForAim ? rules::kAimValues - h : rules::kSteadiestAimValues;
        x = Jitter(m, x, values);
        y = Jitter(m, y, values);
        m.marker.look = MarkerLook::Target;
    }
    m.marker.left = SnapToTileLeft(x);
    m.marker.top = SnapToTileTop(y);
}

} // namespace kv
