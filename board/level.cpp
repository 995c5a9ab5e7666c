// Level files and the level start.
#include "app/main_form.h"
#include "board/level_format.h"
#include "platform/file_read.h"

#include <charconv>
#include <stdexcept>

namespace kv {

void TMainForm::StartLevel(int number) {
    for (Control* c : std::initializer_list<Control*>{&buttyes, &buttno, &panelq, &Labelq}) c->Visible = false;
    TimerDatorbygger.setEnabled(false);
    Timerrita.setEnabled(false);
    musyta.Enabled = false;
    TimerDator.setEnabled(false);
    TimerCloud.setEnabled(false);
    Impacts.Stop(); // nothing of the last level's shots stays over the new board
    MemoBana.clear();
    LevelNumber = 1;
    const std::string file = "b" + std::to_string(number) + ".qwe";
    try {
        MemoBana.loadFromFile(file, kMaxLevelFileBytes);
        // Short rows are refused where line 0 is read, so either failure leaves LevelNumber 1.
        const int fileNumber = ParseLevelNumber(MemoBana.get(0));
        CheckRows(MemoBana);
        LevelNumber = fileNumber;
        Labellevel.Caption = "Level " + std::to_string(LevelNumber);
        Labellevel.Visible = true;
        Timerrita.setEnabled(true);
        for (TBoardCell& cell : Board) cell.Code = cell.Shown = mark::kRedraw;
        PlaceClouds();
        SetFrames(true);
        CannonTally1 = CannonTally2 = HouseTally1 = HouseTally2 = 0;
        marker.Picture = mark4.Picture;
        FiringWindow = false;
        ComputerGoldHouse = true;
        TimerCloud.setEnabled(true);
        TimerDatorbygger.setEnabled(true);
        PanelVal.Enabled = true;
        musyta.Enabled = true;
        TimerDator.setEnabled(true);
        ButtonCloud.Enabled = true;
        ShowGreyCovers(false);
        RefreshBoard();
        StopSound(cue::kTheme);
        StopSound(cue::kLevelWon);
    } catch (const FileError& e) {
        App.reportFileError(e.file(), e.reason());
        ShowGameMessage("File error. Run setup-file again");
    } catch (const std::exception& e) {
        App.reportFileError(file, e.what()); // what the file holds: "row 7 has 49 characters"
        ShowGameMessage("File error. Run setup-file again");
    }
}

void TMainForm::panelqClick() {
    // While a question is shown the panel is disabled and must not start a level.
    if (!panelq.Visible || !panelq.Enabled) return;
    RestartSound(cue::kClick);
    panelq.Visible = false;
    Labelq.Visible = false;
    StartLevel(LevelNumber);
}

} // namespace kv
