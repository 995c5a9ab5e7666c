// SPDX-License-Identifier: GPL-3.0-or-later
// The four game commands, their yes/no questions, and the saved game "b0.qwe".
#include "app/main_form.h"
#include "board/level.h"
#include "board/level_format.h"
#include "platform/file_read.h"
#include "shell/questions.h"
#include "shell/save_file.h"

#include <exception>
#include <stdexcept>
#include <system_error>

namespace kv {

namespace {

const char *const kSavedGame = "b0.qwe";
const char *const kSaveError = "Error occured, try again";

} // namespace

// Saves the map text as the saved game; on any failure shows the save error and returns false.
bool TMainForm::TrySave() {
    auto failed = [&](const std::string &reason) {
        App.reportFileError(kSavedGame, reason);
        ShowGameMessage(kSaveError);
        return false;
    };
    try {
        Model.board.cutLevelNumber();
        // After a level file failed to load, the map text holds nothing (or the unreadable
        // file) while the Save button may still be uncovered; writing that over b0.qwe would
        // destroy the game saved before for a file that cannot be loaded.
        if (!Model.board.holdsLevel())
            throw std::runtime_error("the board holds no level to save");
        TextLines map;
        map.assign(Model.board.lines(), Model.board.endsWithBreak());
        const std::string text = map.text();
        // The level start would refuse it: a file of lone line feeds grows as each becomes CR LF.
        if (text.size() > kMaxLevelFileBytes)
            throw std::runtime_error("the game would be larger than " +
                                     DescribeSize(kMaxLevelFileBytes));
        AtomicFileWriter(SaveFileSteps ? *SaveFileSteps : PosixFileSteps()).write(kSavedGame, text);
        // Said on the top bar for a moment: the saved game is safe.
        LabelSaved.Visible = true;
        TimerSaved.setEnabled(false);
        TimerSaved.setEnabled(true);
        App.host().filesWritten();
        return true;
    } catch (const FileError &e) {
        return failed(e.reason());
    } catch (const std::system_error &e) {
        return failed(e.code().message()); // the system's own words: "No space left on device"
    } catch (const std::exception &e) {
        return failed(e.what());
    }
}

void TMainForm::NewGameClick() {
    Handle([&] {
        if (Model.level <= 1) {
            RestartSound(cue::kClick);
            kv::StartLevel(Model, *this, 1);
            return;
        }
        AskQuestion(Model, *this, Question::NewGame);
    });
}

void TMainForm::ButtonloadClick() {
    Handle([&] { AskQuestion(Model, *this, Question::Load); });
}

void TMainForm::ButtonsaveClick() {
    Handle([&] { AskQuestion(Model, *this, Question::Save); });
}

void TMainForm::QuitClick() {
    Handle([&] { AskQuestion(Model, *this, Question::Quit); });
}

void TMainForm::buttyesClick() {
    Handle([&] {
        RestartSound(cue::kClick);
        switch (Model.question) {
        case Question::NewGame:
            kv::StartLevel(Model, *this, 1);
            break;
        case Question::Load:
            kv::StartLevel(Model, *this, 0);
            break;
        case Question::Save:
            if (Model.gameOn)
                TrySave();
            break;
        case Question::Quit:
            // A save asked for on quitting that failed keeps the window open: closing would
            // lose the very game the player asked to keep. They can try again, or quit with No.
            // After a level file failed to load, the map is no level and there is no game to
            // lose: Yes quits, as it does when no game is on.
            if (!Model.gameOn || !Model.board.holdsLevel() || TrySave())
                App.close();
            break;
        case Question::None:
            break;
        }
        HideQuestion(Model);
    });
}

void TMainForm::buttnoClick() {
    Handle([&] {
        RestartSound(cue::kClick);
        HideQuestion(Model);
        if (Model.question == Question::Quit && Model.gameOn)
            App.close();
    });
}

} // namespace kv
