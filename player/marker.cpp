// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor marker: it shows where the next click acts, and over the opponent's half it
// jumps around the mouse by the player's aiming error.
#include "app/main_form.h"

namespace kv {

namespace {

// One axis of the aiming error: an odd draw pulls back, an even one (0 included) pushes on.
int Jitter(TMainForm &f, int v, int values) {
    const int d = f.Random(values);
    return d % 2 == 1 ? v - d : v + d;
}

} // namespace

void TMainForm::musytaMouseMove(int X, int Y) {
    switch (BuildTool) {
    case tool::kWall:
        marker.Picture = mark1.Picture;
        break;
    case tool::kIndustry:
        marker.Picture = mark2.Picture;
        break;
    case tool::kHouse:
        marker.Picture = mark3.Picture;
        break;
    default:
        marker.Picture = mark4.Picture;
        break;
    }
    if (X > kHalfBoard) {
        // More houses, a steadier aim: 50 - h values per axis, but never fewer than 5.
        const int h = LabelValue(AntalHus1);
        const int values = h <= 40 ? 50 - h : 5;
        X = Jitter(*this, X, values);
        Y = Jitter(*this, Y, values);
        marker.Picture = mark5.Picture;
    }
    marker.Left = SnapToTileLeft(X);
    marker.Top = SnapToTileTop(Y);
}

} // namespace kv
