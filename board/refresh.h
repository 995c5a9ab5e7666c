// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board refresh and its plain form. TMainForm::RefreshBoard passes by the cells that no
// drawing rule fits; the plain pass tries every rule on every cell and is the reference that
// the refresh is held to.
namespace kv {

class TMainForm;

enum class RefreshPass {
    PassingCellsAtRest, // the game's refresh
    Plain,              // every rule tried on every cell
};

void RefreshBoardBy(TMainForm &f, RefreshPass pass);

} // namespace kv
