// SPDX-License-Identifier: GPL-3.0-or-later
// The level start: what a successful start leaves, its failure paths, and the level-end panel.
#include "player/player.h"
#include "tests/board_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kv;
using test::cellAt;
using test::LevelMap;

namespace {

const std::string kFileError = "File error. Run setup-file again";

// The four timers that run together during a level: a good start must leave them all on, a failed
// one all off. The form owns them.
std::vector<Timer *> timers(TMainForm &f) {
    return {&f.Timerrita, &f.TimerCloud, &f.TimerDatorbygger, &f.TimerDator};
}

// A level with one of everything.
LevelMap richMap() {
    LevelMap m;
    m.cannon(5, 5);
    // One character per column from column 3 on, so the '3' that counts as the player's house
    // stands at row 12, column 6. SecondLevelStartLeavesNoTraceOfTheFirst relies on that place.
    m.put(12, 3, "1113WWP");
    m.cannon(5, 35, 'A', 'B');
    m.put(12, 30, "AAACWWG");
    return m;
}

} // namespace

TEST(LevelStart, SetsUpTheLevel) {
    test::Game g;
    TMainForm &f = g.form;
    // Leave things as a question over a lost game would.
    f.Model.panel.shown = true;
    f.Model.panel.answersShown = true;
    f.Model.firingWindow = true;
    f.Model.tool = Tool::House;
    f.Model.question = Question::Load;
    f.Model.marker.look = MarkerLook::Target;
    f.Model.marker.left = 120;
    // The fields above change only the model; this carries them to the controls. The asserts after
    // it make sure there is something for the start to clear, as the checks below would otherwise
    // pass on a fresh form.
    f.UpdateControls();
    for (const Control *c :
         std::initializer_list<const Control *>{&f.buttyes, &f.buttno, &f.panelq, &f.Labelq})
        ASSERT_TRUE(c->Visible) << c->Name;
    ASSERT_EQ(f.marker.Picture, f.mark5.Picture);
    f.DGCAudio1.LoopSound(11);
    // The loop started as sound 11 is seen at state(0), so after the start both 0 and 11 have to
    // be stopped.
    ASSERT_EQ(f.DGCAudio1.state(0), VoiceState::Looping);

    test::startMap(g, richMap(), 4);
    EXPECT_TRUE(g.host.messages.empty());
    EXPECT_EQ(f.Model.level, 4);
    EXPECT_EQ(f.Labellevel.Caption, "Level 4");
    EXPECT_TRUE(f.Labellevel.Visible);
    EXPECT_EQ(f.MemoBana.text(), g.dir.read("b4.qwe"));
    for (const Control *c :
         std::initializer_list<const Control *>{&f.buttyes, &f.buttno, &f.panelq, &f.Labelq})
        EXPECT_FALSE(c->Visible) << c->Name;
    EXPECT_FALSE(f.Model.panel.shown);
    EXPECT_FALSE(f.Model.panel.answersShown);
    for (const Timer *t : timers(f))
        EXPECT_TRUE(t->Enabled()) << t->Name;
    EXPECT_TRUE(f.Model.playing);
    EXPECT_TRUE(f.musyta.Enabled);
    EXPECT_TRUE(f.PanelVal.Enabled);
    EXPECT_TRUE(f.ButtonCloud.Enabled);
    for (const Image *i :
         {&f.imagegrey, &f.Imagegrey2, &f.Imagegrey3, &f.Imagegrey4, &f.Imagegrey5})
        EXPECT_FALSE(i->Visible) << i->Name;
    EXPECT_TRUE(f.Model.gameOn);
    EXPECT_TRUE(f.Model.darkFrames);
    EXPECT_EQ(f.backleft.Picture, f.left2.Picture);
    EXPECT_EQ(f.backright.Picture, f.right2.Picture);
    EXPECT_EQ(f.backtop.Picture, f.top2.Picture);
    EXPECT_EQ(f.backbottom.Picture, f.bottom2.Picture);
    EXPECT_EQ(f.Model.marker.look, MarkerLook::Plain);
    EXPECT_EQ(f.marker.Picture, f.mark4.Picture);
    // The start resets the marker's look but leaves its place. The chosen tool and the question
    // set above stay as well, as the checks further down show.
    EXPECT_EQ(f.Model.marker.left, 120);
    EXPECT_EQ(f.marker.Left, 120);
    EXPECT_FALSE(f.Model.firingWindow);
    EXPECT_TRUE(f.Model.computerGoldHouse);
    EXPECT_EQ(f.Model.tool, Tool::House);
    EXPECT_EQ(f.butthouse.Picture, f.ImageHus2.Picture);
    EXPECT_EQ(f.Model.question, Question::Load);
    EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Stopped);
    EXPECT_EQ(f.DGCAudio1.state(11), VoiceState::Stopped);
    // The refresh has drawn every cell and counted; cannons wait for the next refresh.
    for (int n = 1; n <= kCells; ++n)
        ASSERT_NE(f.Model.board.cell(n).Code, CodeMark::Redraw) << n;
    // Both houses are counted by the refresh inside the start, while the map's two cannons still
    // count as 0 here. Code that needs the cannon counts must let one more refresh run first.
    EXPECT_EQ(f.Model.counted.playerHouses, 1);
    EXPECT_EQ(f.Model.counted.computerHouses, 1);
    EXPECT_EQ(f.Model.counted.playerCannons, 0);
    EXPECT_EQ(f.Model.counted.computerCannons, 0);
    EXPECT_EQ(f.AntalHus1.Caption, "1");
    EXPECT_EQ(f.AntalHus2.Caption, "1");
    EXPECT_EQ(f.AntalKan1.Caption, "0");
    EXPECT_EQ(f.AntalKan2.Caption, "0");
    for (const Cloud &cl : f.Model.clouds)
        EXPECT_TRUE(cl.placed);
    // Level 4 shows clouds 3 and 4; index 2 is cloud 3.
    EXPECT_TRUE(f.Model.clouds[2].shown);
    EXPECT_TRUE(f.cloud3.Visible);
}

TEST(LevelStart, LineZeroMustBeAWholeNumber) {
    struct Case {
        const char *line0;
        bool ok;
        // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
        // an int. In refused rows the number is not looked at. The byte order mark and its 7 are
        // two literals, since a hex escape would otherwise take the 7 as one more digit.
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
        // A good level 2 comes first, so that a refused level 3 has a label to leave standing and
        // running timers to stop.
        test::startMap(g, richMap(), 2);
        ASSERT_TRUE(g.host.messages.empty());
        const std::string text = test::levelText(c.line0, richMap().rows);
        g.dir.write("b3.qwe", text);
        f.StartLevel(3);
        EXPECT_EQ(f.MemoBana.text(), text) << c.line0;
        if (c.ok) {
            EXPECT_TRUE(g.host.messages.empty()) << c.line0;
            EXPECT_EQ(f.Model.level, c.number) << c.line0;
            EXPECT_EQ(f.Labellevel.Caption, "Level " + std::to_string(c.number)) << c.line0;
            EXPECT_TRUE(f.musyta.Enabled) << c.line0;
        } else {
            EXPECT_EQ(g.host.messages, std::vector<std::string>{kFileError}) << c.line0;
            // A refused start sets the level back to 1 although the label still says "Level 2".
            // Label and model differ until the next good start.
            EXPECT_EQ(f.Model.level, 1) << c.line0;
            EXPECT_EQ(f.Labellevel.Caption, "Level 2") << c.line0;
            EXPECT_FALSE(f.musyta.Enabled) << c.line0;
        }
    }
}

TEST(LevelStart, FailureStopsTheLevelAndLeavesTheScreen) {
    // For the row with 29 map rows this text is cut: the search starts 3 characters before the
    // end, which skips a line break closing the text and finds the one before row 30. The + 2
    // keeps that break.
    const std::string full = test::levelText("3", richMap().rows);
    std::vector<std::string> shortRow = richMap().rows;
    // The vector counts from 0, so index 29 is row 30. It loses one of its 50 characters, which is
    // enough to refuse the whole file.
    shortRow[29].pop_back();
    std::vector<std::string> emptyRow = richMap().rows;
    emptyRow[0].clear();
    struct Case {
        const char *name;
        bool write;
        std::string text;
        // Whether the memo has lines after the failure. A missing and an empty file leave it with
        // none; the other files are loaded whole and refused afterwards.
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
        // This refresh counts the cannon, so that a wrongly cleared counter would show as 0
        // instead of 1 at the end.
        f.RefreshBoard();
        ASSERT_EQ(f.AntalKan1.Caption, "1");
        const ShownMark shownBefore = cellAt(f, 5, 5).Shown;
        // In the first case nothing is written, and b3.qwe does not exist when the start looks for
        // it.
        if (c.write)
            g.dir.write("b3.qwe", c.text);
        f.StartLevel(3);

        EXPECT_EQ(g.host.messages, std::vector<std::string>{kFileError});
        EXPECT_EQ(f.Model.level, 1);
        EXPECT_EQ(f.MemoBana.Count() == 0, !c.mapHoldsFile);
        if (c.mapHoldsFile) {
            EXPECT_EQ(f.MemoBana.text(), c.text);
        }
        for (const Timer *t : timers(f))
            EXPECT_FALSE(t->Enabled()) << t->Name;
        EXPECT_FALSE(f.Model.playing);
        EXPECT_FALSE(f.musyta.Enabled);
        // The board, frames, covers and label still show the last level.
        EXPECT_EQ(f.Labellevel.Caption, "Level 2");
        EXPECT_TRUE(f.Labellevel.Visible);
        EXPECT_EQ(f.backleft.Picture, f.left2.Picture);
        EXPECT_FALSE(f.imagegrey.Visible);
        // Mark and picture of the cannon are compared, as a start that cleared the board before
        // checking the file would lose them.
        EXPECT_EQ(cellAt(f, 5, 5).Shown, shownBefore);
        EXPECT_EQ(test::tileAt(f, 5, 5), f.kanon1.Picture);
        EXPECT_EQ(f.AntalKan1.Caption, "1");
    }
}

TEST(LevelStart, RowsLongerThanFiftyAndOtherLineEndsAreTakenAsTheyStand) {
    std::vector<std::string> rows = richMap().rows;
    // The added characters are threes, which would count as player's houses if they were read as
    // map. The count of 1 at the end shows they were not.
    rows[0] += "3333333333"; // 60 characters: the 51st on carry no meaning
    std::string lf = test::levelText("5", rows);
    std::string cr = lf;
    // Rewrites each CR LF pair as a single character, LF in the first copy and CR in the second.
    // The extra step of i passes over the second half of the pair, and the size is tested before
    // looking ahead.
    for (std::string *s : {&lf, &cr}) {
        std::string out;
        for (size_t i = 0; i < s->size(); ++i) {
            if ((*s)[i] == '\r' && i + 1 < s->size() && (*s)[i + 1] == '\n') {
                out += s == &lf ? '\n' : '\r';
                ++i;
            } else {
                out += (*s)[i];
            }
        }
        *s = out;
    }
    // The third text keeps its CR LF ends and has two more lines after row 30, which must not make
    // the file invalid.
    for (const std::string &text : {lf, cr, test::levelText("5", rows) + "trailing\r\nlines\r\n"}) {
        test::Game g;
        g.dir.write("b5.qwe", text);
        g.form.StartLevel(5);
        EXPECT_TRUE(g.host.messages.empty());
        EXPECT_EQ(g.form.Model.level, 5);
        EXPECT_EQ(g.form.MemoBana.get(1).size(), 60u);
        EXPECT_EQ(g.form.AntalHus1.Caption, "1");
    }
}

TEST(LevelStart, WithoutSoundsTheLevelRunsSilentlyWithoutAFileError) {
    // false starts the game without a sound library. That brings up one message of its own, which
    // has to be closed before the level starts.
    test::Game g(false);
    TMainForm &f = g.form;
    ASSERT_FALSE(f.DGCAudio1.hasLibrary());
    ASSERT_EQ(g.host.messages.size(), 1u); // the start-up's own box
    g.pressOk();
    // Twice, so that a repeated start is covered too. The message count must stay at 1: missing
    // sounds are reported at start-up and not again by a level.
    for (int round = 1; round <= 2; ++round) {
        test::startMap(g, richMap(), 1);
        EXPECT_EQ(g.host.messages.size(), 1u);
        EXPECT_FALSE(g.app.messageOpen());
        EXPECT_EQ(f.Model.level, 1);
        EXPECT_EQ(f.Labellevel.Caption, "Level 1");
        for (const Timer *t : timers(f))
            EXPECT_TRUE(t->Enabled()) << t->Name;
        EXPECT_TRUE(f.musyta.Enabled);
        EXPECT_FALSE(f.imagegrey.Visible);
        EXPECT_EQ(f.AntalHus1.Caption, "1");
        EXPECT_TRUE(f.Model.computerGoldHouse);
    }
}

TEST(LevelStart, SecondLevelStartLeavesNoTraceOfTheFirst) {
    test::Game g;
    TMainForm &f = g.form;
    test::startMap(g, richMap(), 1);
    f.RefreshBoard();
    f.RefreshBoard();
    ASSERT_EQ(f.AntalKan1.Caption, "1");
    ASSERT_EQ(f.AntalKan2.Caption, "1");
    // A crater in open ground, put there by hand. The next map has plain ground at this cell, so
    // the loop below fails if the mark outlives the level start.
    cellAt(f, 20, 20).Code = CodeMark::Crater;
    cellAt(f, 20, 20).Shown = ShownMark::Redraw;
    f.RefreshBoard();
    // Kept because the next map puts a 'Z' on this cell. Such a character is not drawn, so the old
    // house picture has to be found there afterwards.
    const PictureRef housePicture = test::tileAt(f, 12, 6);
    ASSERT_TRUE(housePicture);

    // The next level: the same player's cannon, ground elsewhere, and a character without
    // meaning where the house stood.
    LevelMap next;
    next.cannon(5, 5);
    next.at(12, 6) = 'Z';
    // Stops sound 7 now, so that finding it played at the end cannot be left over from the first
    // level.
    f.DGCAudio1.StopSound(7);
    test::startMap(g, next, 2);
    ASSERT_TRUE(g.host.messages.empty());
    // The new map has a cannon at the same place as the old one, yet the counter must read 0 here
    // and 1 after the next refresh. A counter carried over from the first level would already read
    // 1.
    EXPECT_EQ(f.AntalKan1.Caption, "0");
    EXPECT_EQ(f.AntalKan2.Caption, "0");
    EXPECT_EQ(f.AntalHus1.Caption, "0");
    EXPECT_FALSE(f.Model.computerGoldHouse);
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 50; ++c) {
            const TBoardCell &cell = cellAt(f, r, c);
            const PictureRef picture = test::tileAt(f, r, c);
            const char m = next.at(r, c);
            if (m == 'Z') {
                // Both marks stay at Redraw, since no drawing has settled them.
                EXPECT_EQ(cell.Code, CodeMark::Redraw);
                EXPECT_EQ(cell.Shown, ShownMark::Redraw);
                EXPECT_EQ(picture, housePicture);
            } else if (m == 'X') {
                ASSERT_EQ(cell.Code, CodeMark::Ground) << r << "," << c;
                // Ground has no picture or a tree, and both are right.
                ASSERT_TRUE(!picture || picture == f.tree1.Picture) << r << "," << c;
            } else if (m == '2') {
                // The cannon's cells hold this mark and picture right after the start; the cannon
                // itself is counted by the refresh after the loop.
                ASSERT_EQ(cell.Shown, ShownMark::IndustryTile) << r << "," << c;
                ASSERT_EQ(picture, f.kanon5.Picture) << r << "," << c;
            } else {
                // What is left of the map is the wall that LevelMap::cannon draws around its
                // cannon.
                ASSERT_EQ(cell.Code, CodeMark::PlayerWall) << r << "," << c;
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
        EXPECT_EQ(f.Model.level, c.level) << c.file;
        EXPECT_EQ(f.Labellevel.Caption, "Level " + std::to_string(c.level)) << c.file;
        const Image *clouds[4] = {&f.cloud1, &f.cloud2, &f.cloud3, &f.cloud4};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(clouds[k]->Visible, c.clouds[k]) << c.file << " cloud " << k + 1;

        // A win goes on from the number played, not from the file's name.
        const int next = c.level + 1;
        // The file has to be there before the panel is clicked, because the click loads it.
        g.dir.write("b" + std::to_string(next) + ".qwe",
                    test::levelText(std::to_string(next), richMap().rows));
        // The win changes the model; UpdateControls then puts the words on the panel and makes it
        // visible, without which the click below would not reach it.
        kv::LevelWon(f.Model, f);
        f.UpdateControls();
        EXPECT_EQ(f.Labelq.Caption, "Click for level " + std::to_string(next)) << c.file;
        g.clickOn(f.panelq, 150, 180);
        EXPECT_EQ(f.Labellevel.Caption, "Level " + std::to_string(next)) << c.file;
    }
}

TEST(LevelEndPanel, ClickOnThePanelOrItsWordsStartsTheOfferedLevel) {
    struct Spot {
        const char *what;
        // The words are a control of their own lying on the panel, so a click on them does not
        // land on the panel. Both have to start the level.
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
        f.Model.playing = false;
        // This number decides which file the click loads, b3.qwe here; the panel's text is only
        // shown.
        f.Model.level = 3;
        f.Model.panel.text = "Click for level 3";
        f.Model.panel.shown = f.Model.panel.takesClicks = true;
        f.UpdateControls();

        // The cast gives both sides of the choice the common type Control, as the label and the
        // panel are of different classes.
        g.clickOn(spot.onWords ? static_cast<Control &>(f.Labelq) : f.panelq, spot.x, spot.y);
        EXPECT_EQ(f.Labellevel.Caption, "Level 3") << spot.what;
        EXPECT_EQ(f.Model.level, 3) << spot.what;
        EXPECT_FALSE(f.Model.panel.shown) << spot.what;
        EXPECT_FALSE(f.panelq.Visible) << spot.what;
        EXPECT_FALSE(f.Labelq.Visible) << spot.what;
        EXPECT_EQ(f.DGCAudio1.state(1), VoiceState::Once) << spot.what;
        for (const Timer *t : timers(f))
            EXPECT_TRUE(t->Enabled()) << spot.what << " " << t->Name;
    }
}

TEST(LevelEndPanel, DisabledOrMissingLevelStartsNothing) {
    test::Game g;
    TMainForm &f = g.form;
    test::startMap(g, richMap(), 4);
    for (Timer *t : timers(f))
        t->setEnabled(false);
    f.Model.playing = false;
    // Level 4 has a file and level 5 has none, so a click that gets through is bound to show up as
    // a file error.
    f.Model.level = 5; // b5.qwe is missing
    f.Model.panel.shown = true;

    // Disabled by a question: the click goes to the board below, which is off between levels,
    // and the question's words start nothing either.
    f.Model.panel.takesClicks = false;
    f.UpdateControls();
    ASSERT_FALSE(f.panelq.Enabled);
    g.clickOn(f.panelq, 150, 180);
    g.clickOn(f.Labelq);
    EXPECT_TRUE(g.host.messages.empty());
    EXPECT_EQ(f.Model.level, 5);
    EXPECT_TRUE(f.panelq.Visible);
    // Called past the mouse and the Enabled flag, so the handler must check for itself whether the
    // panel takes clicks.
    f.panelqClick(); // a stray call acts no more than the click
    EXPECT_TRUE(g.host.messages.empty());

    // The same click at the same spot now gets through, which shows that the silence before came
    // from this flag and not from a point that missed the panel.
    f.Model.panel.takesClicks = true;
    f.UpdateControls();
    g.clickOn(f.panelq, 150, 180);
    EXPECT_EQ(g.host.messages, std::vector<std::string>{kFileError});
    // The failed start leaves level 1, not the 5 that was offered, so the player cannot try level
    // 5 again from here.
    EXPECT_EQ(f.Model.level, 1);
    EXPECT_EQ(f.MemoBana.Count(), 0);
    // The panel goes away even though no level starts, and the timers stay off.
    EXPECT_FALSE(f.panelq.Visible);
    for (const Timer *t : timers(f))
        EXPECT_FALSE(t->Enabled()) << t->Name;
    // The last level that really started was 4, and its label stays.
    EXPECT_EQ(f.Labellevel.Caption, "Level 4");
}
