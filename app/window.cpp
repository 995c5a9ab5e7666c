// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own handlers: resize, keys, the help picture and the game's message boxes.
#include "app/main_form.h"
#include "platform/keys.h"

namespace kv {

void TMainForm::FormResize() {
    PanelMain.Left = App.form().Width / 2 - PanelMain.Width / 2;
    PanelMain.Top = App.form().Height / 2 - PanelMain.Height / 2;
}

void TMainForm::FormKeyDown(int key) {
    if (EditorKey(key))
        return;
    if (key == kKeyEscape)
        App.close();
}

void TMainForm::ImagefrageClick() {
    Handle([&] {
        PlaySound(cue::kClick);
        // The help opens at its first page; a click on "?" with the help open leaves it be.
        if (!Model.helpShown)
            Model.helpMore = false;
        Model.helpShown = true;
    });
}

void TMainForm::ImagehelpClick() {
    Handle([&] {
        PlaySound(cue::kClick);
        Model.helpShown = false;
    });
}

void TMainForm::HelpMoreClick() {
    Handle([&] {
        PlaySound(cue::kClick);
        Model.helpMore = true;
    });
}

void TMainForm::Imagehelp2Click() {
    Handle([&] {
        PlaySound(cue::kClick);
        Model.helpShown = false;
        Model.helpMore = false;
    });
}

void TMainForm::ShowGameMessage(const std::string &text) {
    // Closing the box makes the window active again, which runs its activation.
    App.showMessage(text, [this] { App.activate(); });
}

} // namespace kv
