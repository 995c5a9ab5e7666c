// SPDX-License-Identifier: GPL-3.0-or-later
// The sound start-up and the four sound operations.
#include "app/main_form.h"

namespace kv {

// Runs at every activation of the window. A failed load throws before the library is attached,
// so the default error box shows it and the voices of the last good start-up play on.
void TMainForm::FormActivate() {
    DGCSoundLib1.LoadFromFile("sndfx.sdl");
    DGCAudio1.setSoundLibrary(&DGCSoundLib1); // every voice new: whatever played is cut off
    LoopSound(cue::kTheme);
}

// Before any good start-up the audio output has no library. The player has been told once, by
// the start-up's box; every sound asked for until a library loads is left out, so that the game
// plays on in silence instead of failing each handler at its first sound.
void TMainForm::RestartSound(int k) {
    if (SoundRequests)
        SoundRequests->push_back({SoundOp::Restart, k});
    if (DGCAudio1.hasLibrary())
        DGCAudio1.RestartSound(k);
}
void TMainForm::PlaySound(int k) {
    if (SoundRequests)
        SoundRequests->push_back({SoundOp::Play, k});
    if (DGCAudio1.hasLibrary())
        DGCAudio1.PlaySound(k);
}
void TMainForm::LoopSound(int k) {
    if (SoundRequests)
        SoundRequests->push_back({SoundOp::Loop, k});
    if (DGCAudio1.hasLibrary())
        DGCAudio1.LoopSound(k);
}
void TMainForm::StopSound(int k) {
    if (SoundRequests)
        SoundRequests->push_back({SoundOp::Stop, k});
    if (DGCAudio1.hasLibrary())
        DGCAudio1.StopSound(k);
}

} // namespace kv
