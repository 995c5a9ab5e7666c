// SPDX-License-Identifier: GPL-3.0-or-later
// The form's handlers: each runs the rule it stands for on the model, then the controls are
// written from the model. And what the rules ask of the window: impacts, timers, level files.
#include "app/main_form.h"
#include "board/level.h"
#include "board/level_format.h"
#include "board/refresh.h"
#include "opponent/opponent.h"
#include "platform/file_read.h"
#include "player/player.h"
#include "shell/clouds.h"

namespace kv {

// Joins the window's events to the game rules in both directions. Clicks, mouse moves and timer
// ticks arrive here and go through Handle to free functions that work on the shared Model. Rules
// that need the window get the form as well, and through it they call back to show impacts, set
// timers or read a level. A level that cannot be read comes back as a result with the file and the
// reason in it, not as an exception.
void TMainForm::StartLevel(int number) {
    // The kv:: is needed: inside the member the plain name finds the member itself, which hides
    // the free function.
    Handle([&] { kv::StartLevel(Model, *this, number); });
}
void TMainForm::panelqClick() {
    Handle([&] { ContinueFromPanel(Model, *this); });
}
void TMainForm::RefreshBoard() {
    Handle([&] { kv::RefreshBoard(Model, *this); });
}
void TMainForm::TimerritaTimer() {
    RefreshBoard();
}
void TMainForm::ButtonWallClick() {
    Handle([&] { ChooseTool(Model, *this, Tool::Wall); });
}
void TMainForm::ButtonIndustryClick() {
    Handle([&] { ChooseTool(Model, *this, Tool::Industry); });
}
void TMainForm::ButtonHouseClick() {
    Handle([&] { ChooseTool(Model, *this, Tool::House); });
}
void TMainForm::ButtongroundClick() {
    Handle([&] { ChooseTool(Model, *this, Tool::Ground); });
}
void TMainForm::musytaMouseMove(int X, int Y) {
    Handle([&] { MoveMarker(Model, X, Y); });
}
void TMainForm::musytaClick() {
    Handle([&] { ClickBoard(Model, *this); });
}
void TMainForm::TimerDatorTimer() {
    Handle([&] { ComputerTick(Model, *this); });
}
void TMainForm::TimerDatorbyggerTimer() {
    Handle([&] { FiringRhythm(Model, *this); });
}
void TMainForm::TimerCloudTimer() {
    Handle([&] { MoveClouds(Model); });
}
void TMainForm::ButtonCloudClick() {
    Handle([&] { HideClouds(Model); });
}

void TMainForm::ShowImpact(int row, int col, ImpactKind kind) {
    Impacts.Show(row, col, kind);
}
void TMainForm::StopImpacts() {
    Impacts.Stop();
}
void TMainForm::BuildRefused(int row, int col) {
    Refusals.Show(row, col);
}

// No default case, so a compiler can warn when GameTimer gains a value. Clouds leaves the switch
// for the return below it, which also gives the function a result on every path.
Timer &TMainForm::TimerOf(GameTimer t) {
    switch (t) {
    case GameTimer::Refresh:
        return Timerrita;
    case GameTimer::Computer:
        return TimerDator;
    case GameTimer::Firing:
        return TimerDatorbygger;
    case GameTimer::Clouds:
        break;
    }
    return TimerCloud;
}
void TMainForm::EnableTimer(GameTimer t, bool on) {
    TimerOf(t).setEnabled(on);
}
void TMainForm::SetTimerInterval(GameTimer t, int ms) {
    TimerOf(t).setInterval(ms);
}

LevelText TMainForm::ReadLevel(const std::string &file) {
    // A level from LevelSource wins: neither OnLevelRead nor the disk sees that file name. An
    // empty answer falls through to the file.
    if (LevelSource)
        if (std::optional<LevelText> own = LevelSource(file))
            return *own;
    if (OnLevelRead)
        OnLevelRead(file);
    LevelText out;
    try {
        TextLines text;
        text.loadFromFile(file, kMaxLevelFileBytes);
        out.lines = text.lines();
        out.endsWithBreak = text.endsWithBreak();
        // Set last, so an exception from the load or the copies above skips it.
        out.read = true;
    } catch (const FileError &e) {
        out.errorFile = e.file();
        out.errorReason = e.reason();
    } catch (const std::exception &e) {
        // A plain exception carries no file name, so the one asked for stands in.
        out.errorFile = file;
        out.errorReason = e.what();
    }
    return out;
}

void TMainForm::LevelFailed(const std::string &file, const std::string &reason) {
    App.reportFileError(file, reason);
    ShowGameMessage("File error. Run setup-file again");
}

} // namespace kv
