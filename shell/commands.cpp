// The four game commands, their yes/no questions, and the saved game "b0.qwe".
#include "app/main_form.h"
#include "board/level_format.h"
#include "shell/save_file.h"

#include "platform/file_read.h"

#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <system_error>

namespace kv {

namespace {

const char *const kSavedGame = "b0.qwe";
const char *const kSaveError = "Error occured, try again";

// Saves the map text as the saved game; on any failure shows the save error and returns false.
bool TrySave(TMainForm &f) {
    auto failed = [&](const std::string &reason) {
        f.App.reportFileError(kSavedGame, reason);
        f.ShowGameMessage(kSaveError);
        return false;
    };
    try {
        std::string line0 = f.MemoBana.get(0);
        if (line0.size() > 2)
            line0.resize(2);
        f.MemoBana.set(0, line0);
        // After a level file failed to load, the map text holds nothing (or the unreadable
        // file) while the Save button may still be uncovered; writing that over b0.qwe would
        // destroy the game saved before for a file that cannot be loaded.
        if (!IsLevelText(f.MemoBana))
            throw std::runtime_error("the board holds no level to save");
        const std::string text = f.MemoBana.text();
        // The level start would refuse it: a file of lone line feeds grows as each becomes CR LF.
        if (text.size() > kMaxLevelFileBytes)
            throw std::runtime_error("the game would be larger than " +
                                     DescribeSize(kMaxLevelFileBytes));
        AtomicFileWriter(f.SaveFileSteps ? *f.SaveFileSteps : PosixFileSteps())
            .write(kSavedGame, text);
        return true;
    } catch (const FileError &e) {
        return failed(e.reason());
    } catch (const std::system_error &e) {
        return failed(e.code().message()); // the system's own words: "No space left on device"
    } catch (const std::exception &e) {
        return failed(e.what());
    }
}

void HideQuestion(TMainForm &f) {
    for (Control *c : std::initializer_list<Control *>{&f.panelq, &f.Labelq, &f.buttyes, &f.buttno})
        c->Visible = false;
}

} // namespace

void TMainForm::AskQuestion() {
    PlaySound(cue::kClick);
    buttyes.Visible = true;
    buttno.Visible = true;
    switch (PendingQuestion) {
    case question::kNewGame:
        Labelq.Caption = "New game?";
        break;
    case question::kLoad:
        Labelq.Caption = "Load saved game?";
        break;
    case question::kSave:
        Labelq.Caption = "Save game?";
        break;
    case question::kQuit:
        Labelq.Caption = LevelInProgress() ? "Save game before quit?" : "Quit game?";
        break;
    default:
        break;
    }
    // Disabled, the panel lets clicks beside its label and buttons through to the board, and a
    // click on it can no longer start the level it may have offered.
    panelq.Visible = true;
    panelq.Enabled = false;
    Labelq.Visible = true;
}

void TMainForm::NewGameClick() {
    if (LevelNumber <= 1) {
        RestartSound(cue::kClick);
        StartLevel(1);
        return;
    }
    PendingQuestion = question::kNewGame;
    AskQuestion();
}

void TMainForm::ButtonloadClick() {
    PendingQuestion = question::kLoad;
    AskQuestion();
}

void TMainForm::ButtonsaveClick() {
    PendingQuestion = question::kSave;
    AskQuestion();
}

void TMainForm::QuitClick() {
    PendingQuestion = question::kQuit;
    AskQuestion();
}

void TMainForm::buttyesClick() {
    RestartSound(cue::kClick);
    switch (PendingQuestion) {
    case question::kNewGame:
        StartLevel(1);
        break;
    case question::kLoad:
        StartLevel(0);
        break;
    case question::kSave:
        if (LevelInProgress())
            TrySave(*this);
        break;
    case question::kQuit:
        // A save asked for on quitting that failed keeps the window open: closing would lose
        // the very game the player asked to keep. They can try again, or quit with No. After a
        // level file failed to load, the map is no level and there is no game to lose: Yes
        // quits, as it does when no level is in progress.
        if (!LevelInProgress() || !IsLevelText(MemoBana) || TrySave(*this))
            App.close();
        break;
    default:
        break;
    }
    HideQuestion(*this);
}

void TMainForm::buttnoClick() {
    RestartSound(cue::kClick);
    HideQuestion(*this);
    if (PendingQuestion == question::kQuit && LevelInProgress())
        App.close();
}

} // namespace kv
