// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/impacts.h"

#include "platform/assets.h"

#include <string>

namespace kv {

namespace {
constexpr int kCellW = 15, kCellH = 12; // tiles lie 15 px apart across and 12 px down

struct Look {
    const char *name;
    int size;
};
// Indexed by the numeric value of ImpactKind, so the order here must follow that enum.
constexpr std::array<Look, 3> kLooks{{{"puff", 33}, {"blast", 45}, {"splash", 33}}};
} // namespace

ImpactLayer::ImpactLayer(TimerSet &timers) : TimerImpact(timers, "TimerImpact", kFrameMs) {
    TimerImpact.OnTimer = [this] { Step(); };
    // Picture names count from 1 but the vectors from 0: frame 0 of the first look is "puff1",
    // frame 5 "puff6".
    for (size_t k = 0; k < kLooks.size(); ++k)
        for (int f = 1; f <= kFrames; ++f)
            frames_[k].push_back(AssetPicture(std::string(kLooks[k].name) + std::to_string(f),
                                              kLooks[k].size, kLooks[k].size));
}

void ImpactLayer::Place(Panel &board) {
    for (Slot &s : slots_) {
        s.View.Transparent = true;
        s.View.Visible = false;
        // Disabled controls are passed over by the mouse routing: clicks reach the board.
        s.View.Enabled = false;
        board.add(s.View);
    }
}

const std::vector<PictureRef> &ImpactLayer::FramesOf(ImpactKind kind) const {
    return frames_[static_cast<size_t>(kind)];
}

void ImpactLayer::Show(int row, int col, ImpactKind kind) {
    Slot *slot = nullptr;
    for (Slot &s : slots_) {
        if (!s.View.Visible) {
            slot = &s;
            break;
        }
        // With no hidden slot, the highest Frame wins; the strict comparison keeps the earliest
        // slot on a tie.
        if (!slot || s.Frame > slot->Frame)
            slot = &s;
    }
    const PictureRef &first = FramesOf(kind).front();
    slot->Kind = kind;
    slot->Frame = 0;
    slot->View.Picture = first;
    // Rows and columns count from 1: row 2, column 3 gives cx = 30 + 7 = 37 and cy = 12 + 6 = 18,
    // so a 33 px picture lands at left 21, top 2.
    const int cx = kCellW * (col - 1) + kCellW / 2, cy = kCellH * (row - 1) + kCellH / 2;
    slot->View.setBounds(cx - first->width / 2, cy - first->height / 2, first->width,
                         first->height);
    slot->View.Visible = true;
    TimerImpact.setEnabled(true);
}

void ImpactLayer::Step() {
    for (Slot &s : slots_) {
        if (!s.View.Visible)
            continue;
        // Show has already put up frame 0, so five ticks bring frames 1 to 5 and the sixth hides
        // the slot before the index below could pass the end.
        if (++s.Frame >= kFrames) {
            s.View.Visible = false;
            continue;
        }
        s.View.Picture = FramesOf(s.Kind)[static_cast<size_t>(s.Frame)];
    }
    // An idle board draws nothing: the timer stops with the last impact.
    if (Showing() == 0)
        TimerImpact.setEnabled(false);
}

// Kind and Frame keep stale values here; Show resets both before a slot reappears.
void ImpactLayer::Stop() {
    for (Slot &s : slots_)
        s.View.Visible = false;
    TimerImpact.setEnabled(false);
}

int ImpactLayer::Showing() const {
    int n = 0;
    for (const Slot &s : slots_)
        n += s.View.Visible ? 1 : 0;
    return n;
}

} // namespace kv
