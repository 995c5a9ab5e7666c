// The sound start-up and the four sound operations.
#include "app/main_form.h"

namespace kv {

void TMainForm::FormActivate() {
    DGCSoundLib1.LoadFromFile("sndfx.sdl");
    DGCAudio1.SetSoundLibrary(&DGCSoundLib1);
    LoopSound(0);
}

void TMainForm::RestartSound(int k) { DGCAudio1.RestartSound(k); }
void TMainForm::PlaySound(int k) { DGCAudio1.PlaySound(k); }
void TMainForm::LoopSound(int k) { DGCAudio1.LoopSound(k); }
void TMainForm::StopSound(int k) { DGCAudio1.StopSound(k); }

} // namespace kv
