// SPDX-License-Identifier: GPL-3.0-or-later
// Window creation and the start-up routine.
#include "app/main_form.h"

#include <chrono>

namespace kv {

// Seeds the random numbers from the clock, then puts the form into its starting state: no tool, no
// pending question, level 1 and a board of bare ground. InitGame sets BuildTool before it calls
// UpdateToolButtons, which picks the button pictures from that value alone.
void TMainForm::FormCreate() {
    const auto t = std::chrono::system_clock::now().time_since_epoch();
    Rng.seed(
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(t).count()));
    InitGame();
}

void TMainForm::InitGame() {
    BuildTool = tool::kNone;
    UpdateToolButtons();
    PendingQuestion = question::kNone;
    LevelNumber = 1;
    for (Image *g : {&Imagegrey2, &Imagegrey3, &Imagegrey4, &Imagegrey5})
        g->Picture = imagegrey.Picture;
    marker.Left = -20;
    back.Picture = back1.Picture;
    SetFrames(false);
    // Cells count from 1 and Images from 0, so cell 1 shows Images[0]. The views must be in place
    // before the next loop, which positions them through cell.View.
    for (int n = 1; n <= kCells; ++n)
        Cell(n).View = Images[static_cast<size_t>(n - 1)].get();
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
            TBoardCell &cell = Cell(CellNumber(r, c));
            cell.View->Left = TileLeft(c);
            cell.View->Top = TileTop(r);
            cell.View->Transparent = true;
            cell.Code = map::kGround;
        }
    }
}

void TMainForm::UpdateToolButtons() {
    // All four buttons are reset first, so the tool chosen before does not stay marked.
    butthouse.Picture = Imagehus1.Picture;
    buttground.Picture = Imagegrund1.Picture;
    buttindustry.Picture = Imageindustri1.Picture;
    buttwall.Picture = Imagevagg1.Picture;
    switch (BuildTool) {
    case tool::kWall:
        buttwall.Picture = Imagevagg2.Picture;
        break;
    case tool::kIndustry:
        buttindustry.Picture = ImageIndustri2.Picture;
        break;
    case tool::kHouse:
        butthouse.Picture = ImageHus2.Picture;
        break;
    case tool::kGround:
        buttground.Picture = Imagegrund2.Picture;
        break;
    default:
        break;
    }
}

} // namespace kv
