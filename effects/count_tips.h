// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tip over the two gauges of the top bar: while the pointer rests on a gauge or its icon, a
// small panel beside it gives the numbers the gauges stand for, both sides' cannons and houses,
// read from the counter labels. It shows what the rules counted and is never read by them.
#include "platform/control.h"

#include <array>

namespace kv {

class CountTips {
  public:
    // `bar` is the top bar holding the gauges; the counters are the four counter labels
    // (the player's and the computer's cannons, the player's and the computer's houses).
    CountTips(Panel &bar, const Gauge &cannonGauge, const Gauge &houseGauge, const Label &cannons1,
              const Label &cannons2, const Label &houses1, const Label &houses2);
    CountTips(const CountTips &) = delete;
    CountTips &operator=(const CountTips &) = delete;

    // Adds the tip to the top bar, above everything already in it.
    void Place();
    // The pointer in window coordinates, wherever it is: shows, moves or hides the tip. While a
    // modal message box holds the mouse (`active` false) no tip shows.
    void Follow(int x, int y, bool active = true);
    // Rewrites the numbers of a tip on show, after the counters have changed.
    void Update();

    Panel Tip{"CountTip"};

  private:
    struct Zone {
        const Gauge *gauge;
        int left, top, width, height; // the gauge with its icon, in the bar's coordinates
    };
    Panel &bar_;
    std::array<Zone, 2> zones_;
    const Label &cannons1_, &cannons2_, &houses1_, &houses2_;
    Panel face_{"CountTipFace"};
    std::array<Label, 6> cells_; // per line: what, the player's number, the computer's number
};

} // namespace kv
