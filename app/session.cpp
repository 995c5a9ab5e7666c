// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"

#include "platform/keys.h"

#include <cstdio>
#include <exception>

namespace kv {

Session::Session(TMainForm &form, const Settings &effective, const Settings &saved,
                 std::filesystem::path file)
    : Report([](const std::string &line) { std::fprintf(stderr, "kelvarn: %s\n", line.c_str()); }),
      PanelGrace(form.App.timers(), "PanelGrace", kPanelGraceMs), form_(form),
      effective_(effective), saved_(saved), file_(std::move(file)) {
    form_.DGCAudio1.setVolume(effective_.volume);
    form_.DGCAudio1.setMuted(effective_.mute);

    // Over everything of the panel, so that nothing of the game takes the mouse while paused.
    Panel &main = form_.PanelMain;
    PauseCover.setBounds(0, 0, main.Width, main.Height);
    PauseCover.Visible = false;
    main.add(PauseCover);

    // On the frame below the board, over the credits: the board stays in sight to be studied.
    const Panel &frame = form_.Panel4;
    const int w = 240, h = 84;
    PausedNotice.setBounds(frame.Left + (frame.Width - w) / 2, frame.Top + 6, w, h);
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
    PausedHint.Caption = kResumeHint;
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

    placePanelGrace();

    // The session's keys come first; every other key goes to the window's own handler.
    form_.App.OnKeyDown = [this](int key) { keyDown(key); };
}

Session::~Session() {
    form_.OnShown = nullptr;
    form_.panelq.OnClick = [f = &form_] { f->panelqClick(); };
    form_.Labelq.OnClick = [f = &form_] { f->panelqClick(); };
    form_.Panel1.remove(PanelHint);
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
    case kKeyEscape:
        escape();
        break;
    case kKey1:
    case kKeyW:
        chooseTool(&TMainForm::ButtonWallClick);
        break;
    case kKey2:
    case kKeyI:
        chooseTool(&TMainForm::ButtonIndustryClick);
        break;
    case kKey3:
    case kKeyH:
        chooseTool(&TMainForm::ButtonHouseClick);
        break;
    case kKey4:
    case kKeyG:
        chooseTool(&TMainForm::ButtongroundClick);
        break;
    default:
        form_.FormKeyDown(key);
        break;
    }
}

// During a level the first Escape pauses it and says what the next one does; a second one
// quits as Escape always has. Outside a level Escape quits at once.
void Session::escape() {
    if (escapeArmed_ || !levelRunning()) {
        form_.FormKeyDown(kKeyEscape);
        return;
    }
    pause();
    escapeArmed_ = true;
    PausedHint.Caption = kEscapeHint;
}

// A key does what a click on the tool's button does, and only when that button could be
// clicked: while a game is on (no grey cover over it) and not paused.
void Session::chooseTool(void (TMainForm::*handler)()) {
    if (paused_ || !form_.Model.gameOn)
        return;
    (form_.*handler)();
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
    if (OnPauseChanged)
        OnPauseChanged(true);
    form_.App.timers().pause();
    form_.HoldPlayClock(true);
    form_.DGCAudio1.setPaused(true);
    PauseCover.Visible = true;
    PausedNotice.Visible = true;
}

void Session::resume() {
    if (!paused_)
        return;
    paused_ = false;
    escapeArmed_ = false;
    PausedHint.Caption = kResumeHint;
    if (OnPauseChanged)
        OnPauseChanged(false);
    PauseCover.Visible = false;
    PausedNotice.Visible = false;
    form_.DGCAudio1.setPaused(false);
    form_.App.timers().resume();
    form_.HoldPlayClock(false);
}

// Both copies take the new value, so after a run begun with --mute, pressing M stores sound on.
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
    // A report of the mode already in use writes nothing to the file.
    if (mode.fullscreen == effective_.display.fullscreen)
        return;
    effective_.display.fullscreen = mode.fullscreen;
    saved_.display.fullscreen = mode.fullscreen;
    save();
}

void Session::windowPlaced(const WindowPlace &place) {
    if (place == saved_.window)
        return;
    effective_.window = place;
    saved_.window = place;
    save();
}

// The grace wraps the panel's click handlers: within kPanelGraceMs of the panel's appearing a
// click on it, or on its words, does nothing; then "click to go on" shows and clicks start the
// level as before.
void Session::placePanelGrace() {
    PanelHint.setBounds(248, 174, 241, 16);
    PanelHint.Caption = "click to go on";
    PanelHint.FontPx = 13;
    PanelHint.Centered = true;
    PanelHint.TransparentBack = true;
    PanelHint.Color = rgba(200, 236, 200);
    PanelHint.Cursor = CursorKind::Hand;
    PanelHint.Visible = false;
    form_.Panel1.add(PanelHint);
    for (Control *c : {static_cast<Control *>(&form_.panelq), static_cast<Control *>(&form_.Labelq),
                       static_cast<Control *>(&PanelHint)})
        c->OnClick = [this] { panelClicked(); };
    PanelGrace.OnTimer = [this] {
        PanelGrace.setEnabled(false);
        graceRunning_ = false;
        showPanelHint();
    };
    form_.OnShown = [this] { followPanel(); };
}

void Session::panelClicked() {
    if (!graceRunning_)
        form_.panelqClick();
}

// After every handler: a panel that has just begun to take clicks starts its grace.
void Session::followPanel() {
    const MessagePanel &p = form_.Model.panel;
    const bool open = p.shown && p.takesClicks;
    if (open && !panelWasOpen_) {
        graceRunning_ = true;
        PanelGrace.setEnabled(true);
    } else if (!open) {
        graceRunning_ = false;
        PanelGrace.setEnabled(false);
    }
    panelWasOpen_ = open;
    showPanelHint();
}

void Session::showPanelHint() {
    const MessagePanel &p = form_.Model.panel;
    // The help page lies over the panel, and so over its line.
    PanelHint.Visible = p.shown && p.takesClicks && !graceRunning_ && !form_.Model.helpShown;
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
