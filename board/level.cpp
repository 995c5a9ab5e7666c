// Level files and the level start.
#include "app/main_form.h"

#include <charconv>
#include <stdexcept>

namespace kv {

namespace {

// Line 0 must be a whole decimal number that fits 32 bits, with nothing else on the line
// (an optional sign is allowed; spaces or any other character are not).
int ParseLevelNumber(const std::string& line) {
    const char* b = line.data();
    const char* e = b + line.size();
    // from_chars takes a '-' but no '+'; skip one '+' ourselves, but never in front of a '-'.
    if (b != e && *b == '+') {
        ++b;
        if (b != e && *b == '-') throw std::runtime_error("not an integer: " + line);
    }
    int v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e) throw std::runtime_error("not an integer: " + line);
    return v;
}

// A map needs its 30 rows of at least 50 characters; a shorter file is rejected as a file
// error, so that no cell of the board is ever left without a map character.
void CheckRows(const TextLines& map) {
    if (map.Count() < kRows + 1) throw std::runtime_error("level file has fewer than 30 rows");
    for (int r = 1; r <= kRows; ++r)
        if (map.get(r).size() < static_cast<size_t>(kCols))
            throw std::runtime_error("row " + std::to_string(r) + " is shorter than 50 characters");
}

} // namespace

void TMainForm::StartLevel(int number) {
    for (Control* c : std::initializer_list<Control*>{&buttyes, &buttno, &panelq, &Labelq}) c->Visible = false;
    TimerDatorbygger.setEnabled(false);
    Timerrita.setEnabled(false);
    musyta.Enabled = false;
    TimerDator.setEnabled(false);
    TimerCloud.setEnabled(false);
    MemoBana.clear();
    LevelNumber = 1;
    try {
        MemoBana.loadFromFile("b" + std::to_string(number) + ".qwe");
        // Short rows are refused where line 0 is read, so either failure leaves LevelNumber 1.
        const int fileNumber = ParseLevelNumber(MemoBana.get(0));
        CheckRows(MemoBana);
        LevelNumber = fileNumber;
        Labellevel.Caption = "Level " + std::to_string(LevelNumber);
        Labellevel.Visible = true;
        Timerrita.setEnabled(true);
        for (TBoardCell& cell : Board) cell.Code = cell.Shown = '?';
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
        StopSound(0);
        StopSound(11);
    } catch (const std::exception&) {
        ShowGameMessage("File error. Run setup-file again");
    }
}

void TMainForm::panelqClick() {
    // While a question is shown the panel is disabled and must not start a level.
    if (!panelq.Visible || !panelq.Enabled) return;
    RestartSound(1);
    panelq.Visible = false;
    Labelq.Visible = false;
    StartLevel(LevelNumber);
}

} // namespace kv
