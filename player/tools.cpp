// SPDX-License-Identifier: GPL-3.0-or-later
// The four build tools on the top bar.
#include "app/main_form.h"

namespace kv {

void TMainForm::ButtonWallClick() {
    BuildTool = tool::kWall;
    UpdateToolButtons();
    RestartSound(cue::kClick);
}

void TMainForm::ButtonIndustryClick() {
    BuildTool = tool::kIndustry;
    UpdateToolButtons();
    RestartSound(cue::kClick);
}

void TMainForm::ButtonHouseClick() {
    BuildTool = tool::kHouse;
    UpdateToolButtons();
    RestartSound(cue::kClick);
}

// Ground lets a click sound that is still running play on instead of starting it again.
void TMainForm::ButtongroundClick() {
    BuildTool = tool::kGround;
    UpdateToolButtons();
    PlaySound(cue::kClick);
}

} // namespace kv
