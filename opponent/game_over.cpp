// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's firing rhythm and the end of a lost game.
#include "app/main_form.h"

namespace kv {

// The firing window is open for 5 seconds after every 15 seconds of silence.
void TMainForm::TimerDatorbyggerTimer() {
    if (FiringWindow) {
        FiringWindow = false;
        TimerDatorbygger.setInterval(15000);
    } else {
        FiringWindow = true;
        TimerDatorbygger.setInterval(5000);
    }
}

void TMainForm::GameOver() {
    StopPlay();
    Labelq.Caption = "Game Over";
    LevelNumber = 1;
    ShowGreyCovers(true);
    RestartSound(cue::kTheme);
    // Whether the panel takes clicks is left as it is: an open question has disabled it, and
    // its Yes and No buttons stay to answer that question.
    panelq.Visible = true;
    Labelq.Visible = true;
}

} // namespace kv
