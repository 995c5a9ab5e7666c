// SPDX-License-Identifier: GPL-3.0-or-later
// Window creation and the start-up routine.
#include "app/main_form.h"

#include <chrono>

namespace kv {

// The order counts: InitGame sets Model.level to 1, so a level loaded before it would be
// overwritten.
void TMainForm::FormCreate() {
    const auto t = std::chrono::system_clock::now().time_since_epoch();
    // Seeded from the clock in microseconds, so that runs started at different moments draw
    // different numbers.
    Model.rng.seed(
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(t).count()));
    InitGame();
    LoadProgress();
}

void TMainForm::InitGame() {
    Handle([&] {
        Model.tool = Tool::None;
        Model.question = Question::None;
        Model.level = 1;
        Model.marker.left = -20;
        Model.darkFrames = false;
        for (TBoardCell &cell : Model.board.cells())
            cell.Code = CodeMark::Ground;
        // The covers share imagegrey's picture; UpdateControls then just shows or hides them.
        for (Image *g : {&Imagegrey2, &Imagegrey3, &Imagegrey4, &Imagegrey5})
            g->Picture = imagegrey.Picture;
        back.Picture = back1.Picture;
    });
}

} // namespace kv
