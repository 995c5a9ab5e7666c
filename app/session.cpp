// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"

#include <cstdio>
#include <exception>

namespace kv {

Session::Session(TMainForm &form, const Settings &effective, const Settings &saved,
                 std::filesystem::path file)
    : Report([](const std::string &line) { std::fprintf(stderr, "kelvarn: %s\n", line.c_str()); }),
      form_(form), effective_(effective), saved_(saved), file_(std::move(file)) {
    form_.DGCAudio1.setVolume(effective_.volume);
    form_.DGCAudio1.setMuted(effective_.mute);

    // Over everything of the panel, so that nothing of the game takes the mouse while paused.
    Panel &main = form_.PanelMain;
    PauseCover.setBounds(0, 0, main.Width, main.Height);
    PauseCover.Visible = false;
    main.add(PauseCover);

    // Centred over the board.
    const Panel &board = form_.Panel1;
    const int w = 240, h = 84;
    PausedNotice.setBounds(board.Left + (board.Width - w) / 2, board.Top + (board.Height - h) / 2,
                           w, h);
    PausedNotice.Color = rgba(214, 176, 72);
    PausedNotice.Visible = false;
    PausedNotice.Cursor = CursorKind::Hand;
    main.add(PausedNotice);
    PausedInner.setBounds(2, 2, w - 4, h - 4);
    PausedInner.Color = rgba(24, 32, 24);
    PausedInner.Cursor = CursorKind::Hand;
    PausedNotice.add(PausedInner);
    PausedText.setBounds(0, 8, w - 4, 40);
    PausedText.Caption = "Paused";
    PausedText.FontPx = 32;
    PausedText.Bold = true;
    PausedText.Centered = true;
    PausedText.TransparentBack = true;
    PausedText.Color = rgba(255, 255, 255);
    PausedHint.setBounds(0, 52, w - 4, 20);
    PausedHint.Caption = "Press P or click to resume";
    PausedHint.FontPx = 13;
    PausedHint.Centered = true;
    PausedHint.TransparentBack = true;
    PausedHint.Color = rgba(176, 196, 176);
    for (Label *l : {&PausedText, &PausedHint}) {
        l->Cursor = CursorKind::Hand;
        PausedInner.add(*l);
    }
    for (Control *c : {static_cast<Control *>(&PausedNotice), static_cast<Control *>(&PausedInner),
                       static_cast<Control *>(&PausedText), static_cast<Control *>(&PausedHint)})
        c->OnClick = [this] { resume(); };

    // The session's keys come first; every other key goes to the window's own handler.
    form_.App.OnKeyDown = [this](int key) { keyDown(key); };
}

Session::~Session() {
    form_.PanelMain.remove(PausedNotice);
    form_.PanelMain.remove(PauseCover);
    form_.App.OnKeyDown = [f = &form_](int key) { f->FormKeyDown(key); };
}

void Session::keyDown(int key) {
    switch (key) {
    case kKeyP:
    case kKeyPause:
        togglePause();
        break;
    case kKeyM:
        toggleMute();
        break;
    default:
        form_.FormKeyDown(key);
        break;
    }
}

void Session::togglePause() {
    if (paused_)
        resume();
    else
        pause();
}

void Session::pause() {
    if (paused_ || !levelRunning())
        return;
    paused_ = true;
    form_.App.timers().pause();
    form_.DGCAudio1.setPaused(true);
    PauseCover.Visible = true;
    PausedNotice.Visible = true;
}

void Session::resume() {
    if (!paused_)
        return;
    paused_ = false;
    PauseCover.Visible = false;
    PausedNotice.Visible = false;
    form_.DGCAudio1.setPaused(false);
    form_.App.timers().resume();
}

void Session::toggleMute() {
    effective_.mute = !effective_.mute;
    form_.DGCAudio1.setMuted(effective_.mute);
    saved_.mute = effective_.mute;
    save();
}

void Session::focusLost() {
    if (effective_.pauseOnFocusLoss)
        pause();
}

void Session::displayModeChanged(const DisplayMode &mode) {
    if (mode.fullscreen == effective_.display.fullscreen)
        return;
    effective_.display.fullscreen = mode.fullscreen;
    saved_.display.fullscreen = mode.fullscreen;
    save();
}

void Session::save() {
    if (file_.empty())
        return;
    try {
        saveSettings(file_, saved_);
        form_.App.host().filesWritten();
    } catch (const std::exception &e) {
        // The game goes on with the setting; only the next run will not know it.
        if (!reported_ && Report)
            Report(std::string("settings not saved: ") + e.what());
        reported_ = true;
    }
}

} // namespace kv
