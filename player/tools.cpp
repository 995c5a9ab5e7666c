// The four build tools on the top bar.
#include "app/main_form.h"

namespace kv {

void TMainForm::ButtonWallClick() {
    BuildTool = '1';
    UpdateToolButtons();
    RestartSound(1);
}

void TMainForm::ButtonIndustryClick() {
    BuildTool = '2';
    UpdateToolButtons();
    RestartSound(1);
}

void TMainForm::ButtonHouseClick() {
    BuildTool = '3';
    UpdateToolButtons();
    RestartSound(1);
}

// Ground lets a click sound that is still running play on instead of starting it again.
void TMainForm::ButtongroundClick() {
    BuildTool = '4';
    UpdateToolButtons();
    PlaySound(1);
}

} // namespace kv
