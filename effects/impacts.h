// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Impacts: a short animation over the cell that a shot lands on, a flash with smoke and thrown
// pieces, or a splash on water. It only shows what the rules did: the rules never read it, and
// it takes nothing from the game's random generator, so a seed replays the same game with or
// without it.
#include "model/game_model.h"
#include "platform/control.h"
#include "platform/timer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kv {

class ImpactLayer {
  public:
    static constexpr int kFrames = 6;
    static constexpr int kFrameMs = 80; // six frames: 480 ms from the flash to the last wisp
    // Eleven shots of one click and a few computer ticks can be in the air together.
    static constexpr int kPool = 24;

    explicit ImpactLayer(TimerSet &timers);
    ImpactLayer(const ImpactLayer &) = delete;
    ImpactLayer &operator=(const ImpactLayer &) = delete;

    // Adds the impact images to the board panel, above the controls already in it.
    void Place(Panel &board);
    // Starts an impact centred on the cell of (row, col). With every image busy, the impact
    // nearest its end gives way.
    void Show(int row, int col, ImpactKind kind);
    // Hides every impact and stops the frame timer.
    void Stop();

    // The frame timer: it runs only while an impact shows.
    Timer TimerImpact;

    struct Slot {
        Image View{"impact"};
        ImpactKind Kind = ImpactKind::Ground;
        int Frame = 0;
    };
    const std::array<Slot, kPool> &Slots() const { return slots_; }
    int Showing() const;

  private:
    void Step();
    const std::vector<PictureRef> &FramesOf(ImpactKind kind) const;

    std::array<Slot, kPool> slots_;
    std::array<std::vector<PictureRef>, 3> frames_;
};

} // namespace kv
