// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two marks over the board's tiles that only show what the rules did or found:
//   RefusalMarks  a red cross on a cell where a build was refused, gone within half a second;
//   CannonReads   hatching over every cannon or industry picture that does not fire, that is,
//                 that is no part of a cannon the refresh counts (a quarter shot away, a ring
//                 rebuilt round a block that is not recognised again, a lone industry cell).
// The rules never read them, and they take nothing from the game's random generator.
#include "model/board.h"
#include "platform/control.h"
#include "platform/timer.h"

#include <array>
#include <vector>

namespace kv {

// The cells whose tile shows a cannon quarter or an industry cell of either side although the
// cell is no part of a counted cannon: an anchor marked by the refresh whose three other cells
// hold that side's industry, as the count reads it.
std::vector<int> CellsNotFiring(const Board &board);

class RefusalMarks {
  public:
    static constexpr int kShowMs = 400;
    static constexpr int kPool = 12; // eleven passes of one click, and one to spare

    explicit RefusalMarks(TimerSet &timers);
    RefusalMarks(const RefusalMarks &) = delete;
    RefusalMarks &operator=(const RefusalMarks &) = delete;

    // Adds the marks to the board panel, above the controls already in it.
    void Place(Panel &board);
    // Shows the cross on the cell of (row, col) for kShowMs; a cell already marked starts anew.
    void Show(int row, int col);
    void Stop();
    int Showing() const;

    Timer TimerRefused;
    std::array<Image, kPool> Views;

  private:
    void Step();
    std::array<int, kPool> shownFor_{};
};

class CannonReads {
  public:
    static constexpr int kPool = 160;

    CannonReads();
    void Place(Panel &board);
    // Marks the cells of CellsNotFiring (as many as the pool holds), hides the rest.
    void Update(const Board &board);
    int Showing() const;

    std::array<Image, kPool> Views;
};

} // namespace kv
