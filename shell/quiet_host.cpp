// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/quiet_host.h"

#include "board/refresh.h"

namespace kv {

void DrawAsInPlay(GameModel &m) {
    for (TBoardCell &cell : m.board.cells()) {
        cell.Code = CodeMark::Redraw;
        cell.Shown = ShownMark::Redraw;
    }
    QuietHost host;
    // The first refresh marks the cannons' anchors; the second draws and counts them.
    RefreshBoard(m, host);
    RefreshBoard(m, host);
}

} // namespace kv
