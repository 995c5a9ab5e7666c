// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/count_tips.h"

#include <algorithm>
#include <string>

namespace kv {

namespace {
constexpr int kTipW = 246, kTipH = 34, kLineH = 15;
constexpr int kIconW = 15; // the icon stands left of its gauge, with a pixel of slot around both
constexpr uint32_t kEdge = rgba(214, 193, 150), kFace = rgba(20, 22, 26),
                   kText = rgba(248, 248, 242), kDim = rgba(190, 190, 180);
} // namespace

CountTips::CountTips(Panel &bar, const Gauge &cannonGauge, const Gauge &houseGauge,
                     const Label &cannons1, const Label &cannons2, const Label &houses1,
                     const Label &houses2)
    : bar_(bar), zones_{{{&cannonGauge, 0, 0, 0, 0}, {&houseGauge, 0, 0, 0, 0}}},
      cannons1_(cannons1), cannons2_(cannons2), houses1_(houses1), houses2_(houses2) {}

void CountTips::Place() {
    for (Zone &z : zones_) {
        z.left = z.gauge->Left - kIconW;
        z.top = z.gauge->Top - 2;
        z.width = z.gauge->Width + kIconW + 2;
        z.height = z.gauge->Height + 4;
    }
    Tip.setBounds(0, 0, kTipW, kTipH);
    Tip.Color = kEdge;
    Tip.Visible = false;
    Tip.Enabled = false; // the mouse passes through to what lies beneath
    face_.setBounds(1, 1, kTipW - 2, kTipH - 2);
    face_.Color = kFace;
    face_.Enabled = false;
    Tip.add(face_);
    // Wide enough for the bold line's "computer 40" at its full size.
    const int columns[3] = {6, 106, 158};
    const int widths[3] = {98, 50, 84};
    for (size_t i = 0; i < cells_.size(); ++i) {
        Label &l = cells_[i];
        const size_t col = i % 3;
        l.setBounds(columns[col], 2 + kLineH * static_cast<int>(i / 3), widths[col], kLineH);
        l.FontPx = 11;
        l.TransparentBack = true;
        l.Color = col == 0 ? kDim : kText;
        l.Enabled = false;
        face_.add(l);
    }
    // Only a cannon the count finds fires: a ring that looks whole may not be one.
    cells_[0].Caption = "Cannons that fire";
    cells_[3].Caption = "Houses";
    bar_.add(Tip);
}

void CountTips::Follow(int x, int y, bool active) {
    int bx = 0, by = 0;
    absolutePosition(bar_, bx, by);
    x -= bx;
    y -= by;
    const Zone *over = nullptr;
    for (const Zone &z : zones_)
        if (x >= z.left && y >= z.top && x < z.left + z.width && y < z.top + z.height)
            over = &z;
    if (!over || !active) {
        Tip.Visible = false;
        return;
    }
    // Beside the gauge, to its right, kept inside the bar.
    Tip.Left = over->left + over->width + 4;
    Tip.Top = std::max(0, std::min(bar_.Height - kTipH, over->top + over->height / 2 - kTipH / 2));
    Tip.Visible = true;
    const bool cannons = over == &zones_[0];
    for (size_t i = 0; i < cells_.size(); ++i)
        cells_[i].Bold = (i < 3) == cannons;
    Update();
}

void CountTips::Update() {
    if (!Tip.Visible)
        return;
    cells_[1].Caption = "you " + cannons1_.Caption.value();
    cells_[2].Caption = "computer " + cannons2_.Caption.value();
    cells_[4].Caption = "you " + houses1_.Caption.value();
    cells_[5].Caption = "computer " + houses2_.Caption.value();
}

} // namespace kv
