// SPDX-License-Identifier: GPL-3.0-or-later
// The level start: what a successful start leaves, its failure paths, and the level-end panel.
#include "tests/board_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kv;
using test::cellAt;
using test::LevelMap;

namespace {

// The text expected in the message box for each level file refused in this file. The tests compare
// the whole message list with it, so a second box or other wording fails as well.
const std::string kFileError = "File error. Run setup-file again";

// The tests use these four as one group: all run after a successful start, and all stand still
// after a failed one.
std::vector<Timer *> timers(TMainForm &f) {
    return {&f.Timerrita, &f.TimerCloud, &f.TimerDatorbygger, &f.TimerDator};
}

// A level with one of everything.
LevelMap richMap() {
    // Puts one house on each side in row 12: the '3' lands in column 6 and the 'C' in column 33.
    // Together with the two cannons in row 5 this is why the house and cannon labels are expected
    // to read 1.
    LevelMap m;
    m.cannon(5, 5);
    m.put(12, 3, "1113WWP");
    m.cannon(5, 35, 'A', 'B');
    m.put(12, 30, "AAACWWG");
    return m;
}

} // namespace

// First spoils the state, then starts level 4, so each later check shows either that the start
// resets a value or that it leaves it alone. The firing window, marker picture and question
// controls are reset; the build tool, pending question and marker position must survive.
TEST(LevelStart, SetsUpTheLevel) {
    test::Game g;
    TMainForm &f = g.form;
    // Leave things as a question over a lost game would.
    for (Control *c : std::initializer_list<Control *>{&f.buttyes, &f.buttno, &f.panelq, &f.Labelq})
        c->Visible = true;
    f.FiringWindow = true;
    f.BuildTool = '3';
    f.PendingQuestion = 2;
    f.marker.Picture = f.mark5.Picture;
    f.marker.Left = 120;
    // The loop asked for as 11 is seen at state 0, so both 0 and 11 are checked for silence after
    // the start.
    f.DGCAudio1.LoopSound(11);
    ASSERT_EQ(f.DGCAudio1.state(0), VoiceState::Looping);

    test::startMap(g, richMap(), 4);
    EXPECT_TRUE(g.host.messages.empty());
    EXPECT_EQ(f.LevelNumber, 4);
    EXPECT_EQ(f.Labellevel.Caption, "Level 4");
    EXPECT_TRUE(f.Labellevel.Visible);
    EXPECT_EQ(f.MemoBana.text(), g.dir.read("b4.qwe"));
    for (const Control *c :
         std::initializer_list<const Control *>{&f.buttyes, &f.buttno, &f.panelq, &f.Labelq})
        EXPECT_FALSE(c->Visible) << c->Name;
    for (const Timer *t : timers(f))
        EXPECT_TRUE(t->Enabled()) << t->Name;
    EXPECT_TRUE(f.musyta.Enabled);
    EXPECT_TRUE(f.PanelVal.Enabled);
    EXPECT_TRUE(f.ButtonCloud.Enabled);
    for (const Image *i :
         {&f.imagegrey, &f.Imagegrey2, &f.Imagegrey3, &f.Imagegrey4, &f.Imagegrey5})
        EXPECT_FALSE(i->Visible) << i->Name;
    EXPECT_TRUE(f.LevelInProgress());
    EXPECT_EQ(f.backleft.Picture, f.left2.Picture);
    EXPECT_EQ(f.backright.Picture, f.right2.Picture);
    EXPECT_EQ(f.backtop.Picture, f.top2.Picture);
    EXPECT_EQ(f.backbottom.Picture, f.bottom2.Picture);
    EXPECT_EQ(f.marker.Picture, f.mark4.Picture);
    EXPECT_EQ(f.marker.Left, 120);
    EXPECT_FALSE(f.FiringWindow);
    EXPECT_TRUE(f.ComputerGoldHouse);
    EXPECT_EQ(f.BuildTool, '3');
    EXPECT_EQ(f.PendingQuestion, 2);
    EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Stopped);
    EXPECT_EQ(f.DGCAudio1.state(11), VoiceState::Stopped);
    // The refresh has drawn every cell and counted; cannons wait for the next refresh.
    for (int n = 1; n <= kCells; ++n)
        ASSERT_NE(f.Cell(n).Code, '?') << n;
    // The start itself already runs one refresh, so the houses are counted here while both cannon
    // labels still read 0.
    EXPECT_EQ(f.AntalHus1.Caption, "1");
    EXPECT_EQ(f.AntalHus2.Caption, "1");
    EXPECT_EQ(f.AntalKan1.Caption, "0");
    EXPECT_EQ(f.AntalKan2.Caption, "0");
    // Clouds is indexed from 0, so entry 3 holds cloud4. Level 4 is one of the levels that show
    // cloud3.
    EXPECT_EQ(f.Clouds[3].Image, &f.cloud4);
    EXPECT_TRUE(f.cloud3.Visible);
}

TEST(LevelStart, LineZeroMustBeAWholeNumber) {
    // The limits are those of a 32-bit int: 2147483647 is accepted and 2147483648 is refused. The
    // lowest value is written as a subtraction because 2147483648 does not fit an int before the
    // minus is applied. The last case splits its string so that the 7 is not read as part of the
    // hex escape.
    struct Case {
        const char *line0;
        bool ok;
        int number;
    } cases[] = {
        {"7", true, 7},
        {"+7", true, 7},
        {"007", true, 7},
        {"-3", true, -3},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"", false, 0},
        {" 7", false, 0},
        {"7 ", false, 0},
        {"7a", false, 0},
        {"x", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-7", false, 0},
        {"++7", false, 0},
        {"2147483648", false, 0},
        {"1.0", false, 0},
        {"0x7", false, 0},
        {"\xEF\xBB\xBF"
         "7",
         false, 0},
    };
    for (const Case &c : cases) {
        test::Game g;
        TMainForm &f = g.form;
        test::startMap(g, richMap(), 2);
        ASSERT_TRUE(g.host.messages.empty());
        const std::string text = test::levelText(c.line0, richMap().rows);
        g.dir.write("b3.qwe", text);
        f.StartLevel(3);
        EXPECT_EQ(f.MemoBana.text(), text) << c.line0;
        if (c.ok) {
            EXPECT_TRUE(g.host.messages.empty()) << c.line0;
            EXPECT_EQ(f.LevelNumber, c.number) << c.line0;
            EXPECT_EQ(f.Labellevel.Caption, "Level " + std::to_string(c.number)) << c.line0;
            EXPECT_TRUE(f.musyta.Enabled) << c.line0;
        } else {
            EXPECT_EQ(g.host.messages, std::vector<std::string>{kFileError}) << c.line0;
            // The number falls back to 1 while the label keeps the level last shown, so the two
            // differ on purpose after a failure.
            EXPECT_EQ(f.LevelNumber, 1) << c.line0;
            EXPECT_EQ(f.Labellevel.Caption, "Level 2") << c.line0;
            EXPECT_FALSE(f.musyta.Enabled) << c.line0;
        }
    }
}

// Each case breaks b3.qwe in one way after level 2 has been started and refreshed. The outcome is
// the same for all of them except for the map text, which is empty when there was nothing to read
// and otherwise holds the refused file.
TEST(LevelStart, FailureStopsTheLevelAndLeavesTheScreen) {
    // Source of the 29-row case. Its search for a line end begins three characters before the end
    // of the text, which skips the one closing row 30 and finds the one closing row 29; adding 2
    // keeps that line end.
    const std::string full = test::levelText("3", richMap().rows);
    std::vector<std::string> shortRow = richMap().rows;
    // Index 29 is row 30, cut from 50 characters to 49, the smallest shortage possible.
    shortRow[29].pop_back();
    std::vector<std::string> emptyRow = richMap().rows;
    emptyRow[0].clear();
    struct Case {
        const char *name;
        bool write;
        std::string text;
        bool mapHoldsFile;
    } cases[] = {
        {"missing file", false, "", false},
        {"empty file", true, "", false},
        {"only 29 rows", true, full.substr(0, full.rfind("\r\n", full.size() - 3) + 2), true},
        {"row 30 of 49 characters", true, test::levelText("3", shortRow), true},
        {"empty row 1", true, test::levelText("3", emptyRow), true},
        {"line 0 not a number", true, test::levelText("three", richMap().rows), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::Game g;
        TMainForm &f = g.form;
        test::startMap(g, richMap(), 2);
        // The start leaves the cannon count at 0. This second refresh brings it to 1, so that the
        // check after the failure has a value other than 0 to preserve.
        f.RefreshBoard();
        ASSERT_EQ(f.AntalKan1.Caption, "1");
        const char shownBefore = cellAt(f, 5, 5).Shown;
        if (c.write)
            g.dir.write("b3.qwe", c.text);
        f.StartLevel(3);

        EXPECT_EQ(g.host.messages, std::vector<std::string>{kFileError});
        EXPECT_EQ(f.LevelNumber, 1);
        EXPECT_EQ(f.MemoBana.Count() == 0, !c.mapHoldsFile);
        if (c.mapHoldsFile) {
            EXPECT_EQ(f.MemoBana.text(), c.text);
        }
        for (const Timer *t : timers(f))
            EXPECT_FALSE(t->Enabled()) << t->Name;
        EXPECT_FALSE(f.musyta.Enabled);
        // The board, frames, covers and label still show the last level.
        EXPECT_EQ(f.Labellevel.Caption, "Level 2");
        EXPECT_TRUE(f.Labellevel.Visible);
        EXPECT_EQ(f.backleft.Picture, f.left2.Picture);
        EXPECT_FALSE(f.imagegrey.Visible);
        // The map text may already be that of the refused file, yet the cell must look as before:
        // a failed start must not redraw from it.
        EXPECT_EQ(cellAt(f, 5, 5).Shown, shownBefore);
        EXPECT_EQ(cellAt(f, 5, 5).View->Picture, f.kanon1.Picture);
        EXPECT_EQ(f.AntalKan1.Caption, "1");
    }
}

// Builds the same level with LF only, with CR only, and with extra lines after row 30, and expects
// all three to start.
TEST(LevelStart, RowsLongerThanFiftyAndOtherLineEndsAreTakenAsTheyStand) {
    std::vector<std::string> rows = richMap().rows;
    // The additions are '3', the character of the house in richMap. The house count staying at 1
    // shows that they are not counted.
    rows[0] += "3333333333"; // 60 characters: the 51st on carry no meaning
    std::string lf = test::levelText("5", rows);
    std::string cr = lf;
    for (std::string *s : {&lf, &cr}) {
        std::string out;
        for (size_t i = 0; i < s->size(); ++i) {
            // Each CR LF pair becomes one character, LF for the first string and CR for the
            // second. The extra step of i passes over the LF of the pair, which would otherwise be
            // copied too.
            if ((*s)[i] == '\r' && i + 1 < s->size() && (*s)[i + 1] == '\n') {
                out += s == &lf ? '\n' : '\r';
                ++i;
            } else {
                out += (*s)[i];
            }
        }
        *s = out;
    }
    for (const std::string &text : {lf, cr, test::levelText("5", rows) + "trailing\r\nlines\r\n"}) {
        test::Game g;
        g.dir.write("b5.qwe", text);
        g.form.StartLevel(5);
        EXPECT_TRUE(g.host.messages.empty());
        EXPECT_EQ(g.form.LevelNumber, 5);
        EXPECT_EQ(g.form.MemoBana.get(1).size(), 60u);
        EXPECT_EQ(g.form.AntalHus1.Caption, "1");
    }
}

// The message list keeps the start-up's box even after OK, so its size must stay 1 through both
// rounds. The second round checks that starting again from a running level brings no box either.
TEST(LevelStart, WithoutSoundsTheLevelRunsSilentlyWithoutAFileError) {
    test::Game g(false);
    TMainForm &f = g.form;
    ASSERT_FALSE(f.DGCAudio1.hasLibrary());
    ASSERT_EQ(g.host.messages.size(), 1u); // the start-up's own box
    // Closes the start-up box, so that messageOpen below can only report a box raised by the level
    // start.
    g.pressOk();
    for (int round = 1; round <= 2; ++round) {
        test::startMap(g, richMap(), 1);
        EXPECT_EQ(g.host.messages.size(), 1u);
        EXPECT_FALSE(g.app.messageOpen());
        EXPECT_EQ(f.LevelNumber, 1);
        EXPECT_EQ(f.Labellevel.Caption, "Level 1");
        for (const Timer *t : timers(f))
            EXPECT_TRUE(t->Enabled()) << t->Name;
        EXPECT_TRUE(f.musyta.Enabled);
        EXPECT_FALSE(f.imagegrey.Visible);
        EXPECT_EQ(f.AntalHus1.Caption, "1");
        EXPECT_TRUE(f.ComputerGoldHouse);
    }
}

// Fills the first level with cannons, a house and a crater, then starts a map that has only one
// cannon and compares all 1500 cells with it.
TEST(LevelStart, SecondLevelStartLeavesNoTraceOfTheFirst) {
    test::Game g;
    TMainForm &f = g.form;
    test::startMap(g, richMap(), 1);
    f.RefreshBoard();
    f.RefreshBoard();
    ASSERT_EQ(f.AntalKan1.Caption, "1");
    ASSERT_EQ(f.AntalKan2.Caption, "1");
    cellAt(f, 20, 20).Code = 'H'; // a crater
    cellAt(f, 20, 20).Shown = '?';
    f.RefreshBoard();
    // Remembered because a character without meaning draws nothing: the cell there must keep this
    // very picture after the next start.
    const PictureRef housePicture = cellAt(f, 12, 6).View->Picture;
    ASSERT_TRUE(housePicture);

    // The next level: the same player's cannon, ground elsewhere, and a character without
    // meaning where the house stood.
    LevelMap next;
    // The same cannon in the same place as before. Its count must still drop to 0 and come back
    // only at the refresh after the start, as for a new one.
    next.cannon(5, 5);
    next.at(12, 6) = 'Z';
    // Silences sound 7 first, so that finding it played at the end must come from the second level
    // and not from the first.
    f.DGCAudio1.StopSound(7);
    test::startMap(g, next, 2);
    ASSERT_TRUE(g.host.messages.empty());
    EXPECT_EQ(f.AntalKan1.Caption, "0");
    EXPECT_EQ(f.AntalKan2.Caption, "0");
    EXPECT_EQ(f.AntalHus1.Caption, "0");
    // The new map has no row of computer buildings, so the flag set by the first level must be
    // cleared.
    EXPECT_FALSE(f.ComputerGoldHouse);
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 50; ++c) {
            // The crater at 20,20 is covered here as well: its 'H' must have given way to the code
            // of the new map.
            const TBoardCell &cell = cellAt(f, r, c);
            const char m = next.at(r, c);
            if (m == 'Z') {
                EXPECT_EQ(cell.Code, '?');
                EXPECT_EQ(cell.Shown, '?');
                EXPECT_EQ(cell.View->Picture, housePicture);
            } else if (m == 'X') {
                ASSERT_EQ(cell.Code, 'X') << r << "," << c;
                ASSERT_TRUE(!cell.View->Picture || cell.View->Picture == f.tree1.Picture)
                    << r << "," << c;
            } else if (m == '2') {
                ASSERT_EQ(cell.Shown, '2') << r << "," << c;
                ASSERT_EQ(cell.View->Picture, f.kanon5.Picture) << r << "," << c;
            } else {
                ASSERT_EQ(cell.Code, '1') << r << "," << c;
            }
        }
    f.RefreshBoard();
    EXPECT_EQ(f.AntalKan1.Caption, "1");
    EXPECT_EQ(f.DGCAudio1.state(7), VoiceState::Once);
}

TEST(LevelStart, PlaysAsTheNumberOnLineZero) {
    struct Case {
        int file;
        const char *line0;
        int level;
        bool clouds[4];
    } cases[] = {
        {3, "7", 7, {true, true, true, true}},
        {0, "4", 4, {false, false, true, true}}, // the saved game
        {7, "2", 2, {false, false, false, false}},
    };
    for (const Case &c : cases) {
        test::Game g;
        TMainForm &f = g.form;
        test::startMap(g, richMap(), c.file, c.line0);
        EXPECT_TRUE(g.host.messages.empty()) << c.file;
        EXPECT_EQ(f.LevelNumber, c.level) << c.file;
        EXPECT_EQ(f.Labellevel.Caption, "Level " + std::to_string(c.level)) << c.file;
        const Image *clouds[4] = {&f.cloud1, &f.cloud2, &f.cloud3, &f.cloud4};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(clouds[k]->Visible, c.clouds[k]) << c.file << " cloud " << k + 1;

        // A win goes on from the number played, not from the file's name.
        const int next = c.level + 1;
        // Written before the win, because the click further down really loads this file; without
        // it the start would end in a file error.
        g.dir.write("b" + std::to_string(next) + ".qwe",
                    test::levelText(std::to_string(next), richMap().rows));
        f.LevelWon();
        EXPECT_EQ(f.Labelq.Caption, "Click for level " + std::to_string(next)) << c.file;
        g.clickOn(f.panelq, 150, 180);
        EXPECT_EQ(f.Labellevel.Caption, "Level " + std::to_string(next)) << c.file;
    }
}

// The words lie over the panel as a control of their own, so both must lead to the same start.
// Each spot gets a fresh game.
TEST(LevelEndPanel, ClickOnThePanelOrItsWordsStartsTheOfferedLevel) {
    struct Spot {
        const char *what;
        bool onWords;
        int x, y; // within the control clicked
    };
    const Spot spots[] = {
        {"the words", true, 120, 14},
        {"the oval below the words", false, 150, 180},
    };
    for (const Spot &spot : spots) {
        test::Game g;
        TMainForm &f = g.form;
        test::startMap(g, richMap(), 1);
        g.dir.write("b3.qwe", test::levelText("3", richMap().rows));
        // The panel as a won level leaves it.
        for (Timer *t : timers(f))
            t->setEnabled(false);
        f.musyta.Enabled = false;
        // The level started is 1, but the click must go by LevelNumber, so b3.qwe is the file that
        // has to be opened.
        f.LevelNumber = 3;
        f.Labelq.Caption = "Click for level 3";
        f.panelq.Visible = f.panelq.Enabled = f.Labelq.Visible = true;

        // The two controls differ in type. The cast gives both branches of the conditional the
        // common base Control, so clickOn receives the control itself.
        g.clickOn(spot.onWords ? static_cast<Control &>(f.Labelq) : f.panelq, spot.x, spot.y);
        EXPECT_EQ(f.Labellevel.Caption, "Level 3") << spot.what;
        EXPECT_EQ(f.LevelNumber, 3) << spot.what;
        EXPECT_FALSE(f.panelq.Visible) << spot.what;
        EXPECT_FALSE(f.Labelq.Visible) << spot.what;
        EXPECT_EQ(f.DGCAudio1.state(1), VoiceState::Once) << spot.what;
        for (const Timer *t : timers(f))
            EXPECT_TRUE(t->Enabled()) << spot.what << " " << t->Name;
    }
}

// Runs the disabled panel first and the missing file second in one game. The first half must leave
// the message list empty, so the single error in the second half can only come from the enabled
// click.
TEST(LevelEndPanel, DisabledOrMissingLevelStartsNothing) {
    test::Game g;
    TMainForm &f = g.form;
    test::startMap(g, richMap(), 4);
    for (Timer *t : timers(f))
        t->setEnabled(false);
    f.musyta.Enabled = false;
    f.LevelNumber = 5; // b5.qwe is missing
    f.panelq.Visible = f.Labelq.Visible = true;

    // Disabled by a question: the click goes to the board below, which is off between levels,
    // and the question's words start nothing either.
    f.panelq.Enabled = false;
    g.clickOn(f.panelq, 150, 180);
    g.clickOn(f.Labelq);
    EXPECT_TRUE(g.host.messages.empty());
    EXPECT_EQ(f.LevelNumber, 5);
    EXPECT_TRUE(f.panelq.Visible);
    // Calls the handler directly, past the mouse handling, so the handler must check for itself
    // that the panel is enabled.
    f.panelqClick(); // a stray call acts no more than the click
    EXPECT_TRUE(g.host.messages.empty());

    f.panelq.Enabled = true;
    g.clickOn(f.panelq, 150, 180);
    EXPECT_EQ(g.host.messages, std::vector<std::string>{kFileError});
    EXPECT_EQ(f.LevelNumber, 1);
    EXPECT_EQ(f.MemoBana.Count(), 0);
    // The panel goes away even though the start failed, while the label further down keeps Level
    // 4, the last level that really ran.
    EXPECT_FALSE(f.panelq.Visible);
    for (const Timer *t : timers(f))
        EXPECT_FALSE(t->Enabled()) << t->Name;
    EXPECT_EQ(f.Labellevel.Caption, "Level 4");
}
