// The sound start-up and the four sound operations.
#include "app/main_form.h"

namespace kv {

// Runs at every activation of the window. A failed load throws before the library is attached,
// so the default error box shows it and the voices of the last good start-up play on; before any
// good start-up there are none, and every sound request fails in its turn.
void TMainForm::FormActivate() {
    DGCSoundLib1.LoadFromFile("sndfx.sdl");
    DGCAudio1.SetSoundLibrary(&DGCSoundLib1); // every voice new: whatever played is cut off
    LoopSound(cue::kTheme);
}

void TMainForm::RestartSound(int k) {
    DGCAudio1.RestartSound(k);
}
void TMainForm::PlaySound(int k) {
    DGCAudio1.PlaySound(k);
}
void TMainForm::LoopSound(int k) {
    DGCAudio1.LoopSound(k);
}
void TMainForm::StopSound(int k) {
    DGCAudio1.StopSound(k);
}

} // namespace kv
