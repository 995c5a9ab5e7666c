// SPDX-License-Identifier: GPL-3.0-or-later
// New Game, Load Game, Save Game and Quit: their questions, the answers and the saved game.
#include "opponent/opponent.h"
#include "player/player.h"
#include "shell/save_file.h"
#include "tests/board_fixture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// A small level: the playable map with a loose wall and some water.
std::vector<std::string> FixtureRows() {
    // Rows and columns in put count from 1, while the strings from ReadRow count from 0: the wall
    // put at column 15 is found at index 14 of row 9.
    return test::PlayableMap().put(9, 15, "1").put(20, 10, "WWW").rows;
}

// A game is on that may be saved; the cover over Save shows exactly that.
bool gameOn(const TMainForm &f) {
    EXPECT_EQ(f.Model.gameOn, !f.imagegrey.Visible) << "the Save cover does not show the model";
    return f.Model.gameOn;
}

// The ends of a level as the rules bring them about, shown on the window.
void gameOver(TMainForm &f) {
    kv::GameOver(f.Model, f);
    f.UpdateControls();
}
void levelWon(TMainForm &f) {
    kv::LevelWon(f.Model, f);
    f.UpdateControls();
}

// A row of the board changed as play changes it, then shown on the window.
void fillRow(TMainForm &f, int row, char ch) {
    for (int c = 1; c <= kCols; ++c)
        test::setMap(f, row, c, ch);
    f.UpdateControls();
}

// The real writer on a disk that fills up after a few bytes.
struct FullDisk : FileSteps {
    // The 20 bytes are a total over the life of the object, not a limit for each call. A first
    // write of 500 bytes comes back short with 20, and the next one fails with ENOSPC. The count
    // is not reset, so one FullDisk goes on failing for later saves too.
    ssize_t write(int fd, const void *data, size_t n) override {
        if (taken >= 20) {
            errno = ENOSPC;
            return -1;
        }
        // taken is below 20 here, so the unsigned subtraction cannot wrap around. With 15 bytes
        // taken, a request for 10 is cut to 5.
        const ssize_t r = FileSteps::write(fd, data, std::min<size_t>(n, 20 - taken));
        // A failed real write returns -1, which would become a huge count if it were cast and
        // added.
        if (r > 0)
            taken += static_cast<size_t>(r);
        return r;
    }
    size_t taken = 0;
};

class Commands : public ::testing::Test {
  protected:
    FullDisk fullDisk;
    test::Game g;
    TMainForm &f = g.form;

    void SetUp() override {
        for (int n : {1, 2, 3})
            writeLevel("b" + std::to_string(n) + ".qwe",
                       test::levelText(std::to_string(n), FixtureRows()));
        writeLevel("b10.qwe", test::levelText("10", FixtureRows()));
    }
    void writeLevel(const std::string &name, const std::string &text) { g.dir.write(name, text); }
    void play(int n) {
        f.StartLevel(n);
        ASSERT_TRUE(gameOn(f));
        ASSERT_TRUE(g.host.messages.empty());
    }
    void yes() { g.clickOn(f.buttyes); }
    void no() { g.clickOn(f.buttno); }
    bool questionShown() const {
        return f.panelq.Visible && !f.panelq.Enabled && f.Labelq.Visible && f.buttyes.Visible &&
               f.buttno.Visible;
    }
    bool panelHidden() const {
        return !f.panelq.Visible && !f.Labelq.Visible && !f.buttyes.Visible && !f.buttno.Visible;
    }
    bool levelRunning() const {
        return f.Model.playing && f.musyta.Enabled && f.Timerrita.Enabled() &&
               f.TimerDator.Enabled() && f.TimerDatorbygger.Enabled() && f.TimerCloud.Enabled();
    }
    void failSaves() { f.SaveFileSteps = &fullDisk; }
    // Sound 1 heard part of the way, so that a restart can be told from a play that goes on.
    void soundOneHalfPlayed() {
        f.DGCAudio1.PlaySound(1);
        int16_t buf[50] = {};
        f.DGCAudio1.mix(buf, 50);
        ASSERT_EQ(f.DGCAudio1.position(1), 50u);
    }
};

} // namespace

TEST_F(Commands, EachCommandAsksItsQuestion) {
    struct Case {
        bool inProgress;
        Image TMainForm::*button;
        Question pending;
        const char *text;
    } cases[] = {
        {true, &TMainForm::buttnew, Question::NewGame, "New game?"},
        {true, &TMainForm::buttload, Question::Load, "Load saved game?"},
        {true, &TMainForm::buttsave, Question::Save, "Save game?"},
        {true, &TMainForm::buttquit, Question::Quit, "Save game before quit?"},
        {false, &TMainForm::buttnew, Question::NewGame, "New game?"},
        {false, &TMainForm::buttload, Question::Load, "Load saved game?"},
        {false, &TMainForm::buttquit, Question::Quit, "Quit game?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.inProgress ? " in a level" : " between levels"));
        test::Game fresh;
        TMainForm &h = fresh.form;
        if (c.inProgress) {
            fresh.dir.write("b3.qwe", test::levelText("3", FixtureRows()));
            h.StartLevel(3);
            ASSERT_TRUE(gameOn(h));
        } else {
            h.Model.level = 3; // as after a won level: New Game then asks too
        }
        h.Model.panel.takesClicks = true;
        h.UpdateControls();
        ASSERT_TRUE(h.panelq.Enabled);
        fresh.clickOn(h.*c.button);
        EXPECT_EQ(h.Model.question, c.pending);
        EXPECT_EQ(h.Labelq.Caption, c.text);
        EXPECT_TRUE(h.panelq.Visible && !h.panelq.Enabled && h.Labelq.Visible &&
                    h.buttyes.Visible && h.buttno.Visible);
        EXPECT_EQ(h.DGCAudio1.state(1), VoiceState::Once);
        EXPECT_EQ(gameOn(h), c.inProgress); // asking changes nothing else
        if (c.inProgress) {
            EXPECT_TRUE(h.musyta.Enabled && h.TimerDator.Enabled());
        }
    }
}

TEST_F(Commands, SaveQuestionTextDoesNotDependOnTheLevel) {
    f.ButtonsaveClick(); // its cover keeps the click away, but the handler itself asks anyway
    EXPECT_EQ(f.Labelq.Caption, "Save game?");
    EXPECT_TRUE(questionShown());
}

TEST_F(Commands, NewGameAtLevelOneStartsAtOnceWithSoundOneFromItsStart) {
    // Before any level, in the middle of level 1, and after a lost game (LevelNumber 1 again).
    for (int state = 0; state < 3; ++state) {
        SCOPED_TRACE(state);
        if (state == 1) {
            play(1);
            fillRow(f, 12, 'W'); // play has changed the board
        } else if (state == 2) {
            play(3);
            gameOver(f);
            ASSERT_EQ(f.Model.level, 1);
        }
        soundOneHalfPlayed();
        const Question pendingBefore = f.Model.question;
        g.clickOn(f.buttnew);
        EXPECT_EQ(f.Model.question, pendingBefore);
        EXPECT_TRUE(panelHidden());
        EXPECT_TRUE(gameOn(f));
        EXPECT_TRUE(levelRunning());
        EXPECT_EQ(f.Labellevel.Caption, "Level 1");
        EXPECT_EQ(f.MemoBana.text(), test::levelText("1", FixtureRows()));
        EXPECT_EQ(f.DGCAudio1.state(1), VoiceState::Once);
        EXPECT_EQ(f.DGCAudio1.position(1), 0u);
    }
    EXPECT_TRUE(g.host.messages.empty());
}

TEST_F(Commands, AnswersCarryOutTheQuestion) {
    writeLevel("b0.qwe", test::levelText("2", FixtureRows()));
    const std::string savedBefore = g.dir.read("b0.qwe");
    enum Outcome { Nothing, NewLevel1, Loaded, Saved, Closed, SavedAndClosed };
    struct Case {
        Image TMainForm::*button;
        bool inProgress;
        bool answerYes;
        Outcome outcome;
    } cases[] = {
        {&TMainForm::buttnew, true, true, NewLevel1},
        {&TMainForm::buttnew, true, false, Nothing},
        {&TMainForm::buttload, true, true, Loaded},
        {&TMainForm::buttload, true, false, Nothing},
        {&TMainForm::buttload, false, true, Loaded},
        {&TMainForm::buttload, false, false, Nothing},
        {&TMainForm::buttsave, true, true, Saved},
        {&TMainForm::buttsave, true, false, Nothing},
        {&TMainForm::buttquit, true, true, SavedAndClosed},
        {&TMainForm::buttquit, true, false, Closed},
        {&TMainForm::buttquit, false, true, Closed},
        {&TMainForm::buttquit, false, false, Nothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((f.*c.button).Name + (c.inProgress ? " in a level, " : " between levels, ") +
                     (c.answerYes ? "Yes" : "No"));
        test::Game fresh;
        TMainForm &h = fresh.form;
        fresh.dir.write("b0.qwe", savedBefore);
        fresh.dir.write("b1.qwe", test::levelText("1", FixtureRows()));
        fresh.dir.write("b3.qwe", test::levelText("3", FixtureRows()));
        if (c.inProgress) {
            h.StartLevel(3);
            fillRow(h, 12, 'W');
        }
        const std::string map = h.MemoBana.text();
        fresh.clickOn(h.*c.button);
        ASSERT_TRUE(h.buttyes.Visible);
        fresh.clickOn(c.answerYes ? h.buttyes : h.buttno);

        EXPECT_TRUE(!h.panelq.Visible && !h.Labelq.Visible && !h.buttyes.Visible &&
                    !h.buttno.Visible);
        EXPECT_EQ(h.DGCAudio1.state(1), VoiceState::Once);
        EXPECT_EQ(h.DGCAudio1.position(1), 0u);
        EXPECT_EQ(fresh.app.closed(), c.outcome == Closed || c.outcome == SavedAndClosed);
        const bool saved = c.outcome == Saved || c.outcome == SavedAndClosed;
        EXPECT_EQ(fresh.dir.read("b0.qwe"), saved ? map : savedBefore);
        EXPECT_TRUE(fresh.host.messages.empty());
        switch (c.outcome) {
        case NewLevel1:
            EXPECT_EQ(h.Labellevel.Caption, "Level 1");
            EXPECT_EQ(h.MemoBana.text(), test::levelText("1", FixtureRows()));
            break;
        case Loaded:
            EXPECT_EQ(h.Labellevel.Caption, "Level 2");
            EXPECT_EQ(h.Model.level, 2);
            EXPECT_EQ(h.MemoBana.text(), savedBefore);
            EXPECT_TRUE(gameOn(h) && h.musyta.Enabled);
            break;
        default:
            EXPECT_EQ(h.MemoBana.text(), map); // the level, or the start screen, goes on as it was
            EXPECT_EQ(gameOn(h), c.inProgress);
            EXPECT_EQ(h.musyta.Enabled, c.inProgress);
            break;
        }
    }
}

TEST_F(Commands, LoadWithoutASavedGameGivesTheFileError) {
    g.clickOn(f.buttload);
    EXPECT_EQ(f.Labelq.Caption, "Load saved game?");
    yes();
    ASSERT_EQ(g.host.messages.size(), 1u);
    EXPECT_EQ(g.host.messages[0], "File error. Run setup-file again");
    EXPECT_FALSE(f.musyta.Enabled);
    EXPECT_FALSE(gameOn(f));
    EXPECT_TRUE(panelHidden());
}

TEST_F(Commands, ACommandReplacesAnOpenQuestion) {
    play(3);
    writeLevel("b0.qwe", test::levelText("2", FixtureRows()));
    g.clickOn(f.buttquit);
    g.clickOn(f.buttsave);
    g.clickOn(f.buttload);
    EXPECT_EQ(f.Model.question, Question::Load);
    EXPECT_EQ(f.Labelq.Caption, "Load saved game?");
    EXPECT_TRUE(questionShown());
    yes();
    EXPECT_FALSE(g.app.closed());
    EXPECT_EQ(f.Model.level, 2);
    EXPECT_TRUE(panelHidden());

    // New Game at level 1 ends the open question by starting the level.
    f.StartLevel(1);
    g.clickOn(f.buttquit);
    g.clickOn(f.buttnew);
    EXPECT_TRUE(panelHidden());
    EXPECT_EQ(f.Model.question, Question::Quit); // no question was asked
    EXPECT_TRUE(levelRunning());
}

TEST_F(Commands, SaveCannotBeGivenWhileItsCoverShows) {
    for (int state = 0; state < 3;
         ++state) { // start screen, after a lost game, after the last level
        SCOPED_TRACE(state);
        if (state == 1) {
            play(3);
            gameOver(f);
        } else if (state == 2) {
            play(10);
            levelWon(f);
        }
        const std::string caption = f.Labelq.Caption;
        const bool shown = f.Labelq.Visible;
        g.clickOn(f.buttsave);
        EXPECT_EQ(f.Model.question, Question::None);
        EXPECT_EQ(f.Labelq.Caption, caption);
        EXPECT_EQ(f.Labelq.Visible, shown);
        EXPECT_FALSE(f.buttyes.Visible);
    }
    EXPECT_FALSE(g.dir.exists("b0.qwe"));
}

TEST_F(Commands, QuitBetweenLevelsAsksAndNoStays) {
    for (int state = 0; state < 3;
         ++state) { // start screen, after the last level, after a lost game
        SCOPED_TRACE(state);
        test::Game fresh;
        TMainForm &h = fresh.form;
        fresh.dir.write("b3.qwe", test::levelText("3", FixtureRows()));
        fresh.dir.write("b10.qwe", test::levelText("10", FixtureRows()));
        if (state == 1) {
            h.StartLevel(10);
            levelWon(h);
            ASSERT_EQ(h.Labelq.Caption, "You Won!");
        } else if (state == 2) {
            h.StartLevel(3);
            gameOver(h);
        }
        fresh.clickOn(h.buttquit);
        EXPECT_EQ(h.Labelq.Caption, "Quit game?");
        fresh.clickOn(h.buttno);
        EXPECT_FALSE(fresh.app.closed());
        EXPECT_FALSE(h.panelq.Visible);
        fresh.clickOn(h.buttquit);
        fresh.clickOn(h.buttyes);
        EXPECT_TRUE(fresh.app.closed());
        EXPECT_FALSE(fresh.dir.exists("b0.qwe"));
    }
}

// Each text is put in b3.qwe, played and saved at once. The number saved is the one on the file's
// first line, not the level that was started: a file with 7 is saved with 7 although level 3 was
// asked for. It is cut to two characters, so 123 becomes 12.
TEST_F(Commands, ASavedLevelFileIsByteForByteALevelFile) {
    const std::string level = test::levelText("3", FixtureRows());
    // The last line break is CRLF, two bytes, so cutting two leaves the final row whole.
    const std::string noFinalBreak = level.substr(0, level.size() - 2);
    std::string lf = "3\n";
    for (const std::string &row : FixtureRows())
        lf += row + "\n";
    struct Case {
        const char *what;
        std::string text;
        std::string saved;
    } cases[] = {
        {"with a final line break", level, level},
        {"without one", noFinalBreak, noFinalBreak},
        {"LF line ends, written back as CRLF", lf, level},
        {"three-digit level number", test::levelText("123", FixtureRows()),
         test::levelText("12", FixtureRows())},
        {"one-digit level number", test::levelText("7", FixtureRows()),
         test::levelText("7", FixtureRows())},
        {"lines after row 30", level + "notes\r\n", level + "notes\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeLevel("b3.qwe", c.text);
        play(3);
        g.clickOn(f.buttsave);
        yes();
        EXPECT_EQ(g.dir.read("b0.qwe"), c.saved);
        EXPECT_TRUE(g.host.messages.empty());
        EXPECT_TRUE(levelRunning());
    }
}

TEST_F(Commands, SaveAfterAWonLevelKeepsTheWonLevelAndLoadingReplaysIt) {
    play(3);
    levelWon(f);
    ASSERT_EQ(f.Labelq.Caption, "Click for level 4");
    ASSERT_EQ(f.Model.level, 4);
    g.clickOn(f.buttsave);
    yes();
    EXPECT_EQ(g.dir.read("b0.qwe"), test::levelText("3", FixtureRows()));
    // The question took the offer away: a click where the panel was starts nothing.
    g.clickOn(f.panelq);
    EXPECT_EQ(f.Labellevel.Caption, "Level 3");
    EXPECT_FALSE(f.musyta.Enabled);

    g.clickOn(f.buttload);
    yes();
    EXPECT_EQ(f.Model.level, 3);
    EXPECT_EQ(f.Labellevel.Caption, "Level 3");
    EXPECT_TRUE(f.Model.computerGoldHouse);
    EXPECT_TRUE(levelRunning());
}

TEST_F(Commands, SaveThenLoadGivesBackTheBoardWithCratersAsGround) {
    play(3);
    // Play has built a wall, cleared the house and shot a crater into a computer wall.
    test::setMap(f, 9, 16, '1');
    test::setMap(f, 10, 4, 'X');
    test::setMap(f, 14, 45, 'X');
    const int crater = CellNumber(14, 45);
    TBoardCell &craterCell = f.Model.board.cell(crater);
    craterCell.Code = CodeMark::Crater;
    craterCell.Shown = ShownMark::Redraw;
    f.Model.board.at(10, 4).Code = CodeMark::Redraw;
    f.RefreshBoard();
    ASSERT_TRUE(f.Tile(crater).Picture == f.hole1.Picture ||
                f.Tile(crater).Picture == f.hole2.Picture);
    const std::vector<std::string> rows(f.MemoBana.lines().begin() + 1, f.MemoBana.lines().end());

    g.clickOn(f.buttsave);
    yes();
    f.StartLevel(1); // something else in between
    g.clickOn(f.buttload);
    yes();
    EXPECT_EQ(std::vector<std::string>(f.MemoBana.lines().begin() + 1, f.MemoBana.lines().end()),
              rows);
    EXPECT_EQ(f.Labellevel.Caption, "Level 3");
    EXPECT_EQ(craterCell.Code, CodeMark::Ground);
    EXPECT_NE(f.Tile(crater).Picture, f.hole1.Picture);
    EXPECT_NE(f.Tile(crater).Picture, f.hole2.Picture);
    EXPECT_EQ(f.Model.board.at(9, 16).Code, CodeMark::PlayerWall);
    EXPECT_EQ(f.Model.board.at(10, 4).Code, CodeMark::Ground);
    EXPECT_EQ(f.Model.counted.playerHouses, 0);
    EXPECT_EQ(f.Model.counted.computerHouses, 1);
    EXPECT_EQ(f.AntalHus1.Caption, "0");
    EXPECT_EQ(f.AntalHus2.Caption, "1");
}

TEST_F(Commands, AFailedSaveShowsTheErrorAndKeepsTheGameSavedBefore) {
    const std::string before = test::levelText("2", FixtureRows());
    enum Way { InjectedFullDisk, BlockedTemporaryName };
    for (Way way : {InjectedFullDisk, BlockedTemporaryName}) {
        SCOPED_TRACE(way == InjectedFullDisk ? "full disk" : "a directory at the temporary name");
        test::Game fresh;
        TMainForm &h = fresh.form;
        fresh.dir.write("b3.qwe", test::levelText("123", FixtureRows()));
        fresh.dir.write("b0.qwe", before);
        FullDisk disk;
        if (way == InjectedFullDisk)
            h.SaveFileSteps = &disk;
        else
            std::filesystem::create_directory(fresh.dir.path() /
                                              AtomicFileWriter::TemporaryName("b0.qwe"));
        h.StartLevel(3);
        h.DGCAudio1.StopSound(0);
        fresh.clickOn(h.buttsave);
        fresh.clickOn(h.buttyes);
        ASSERT_EQ(fresh.host.messages, std::vector<std::string>{"Error occured, try again"});
        ASSERT_TRUE(fresh.app.messageOpen());
        EXPECT_EQ(fresh.app.messageBox().text(), "Error occured, try again");
        EXPECT_EQ(fresh.dir.read("b0.qwe"), before);
        EXPECT_EQ(fresh.dir.exists("b0.qwe.tmp"), way == BlockedTemporaryName);
        EXPECT_EQ(h.MemoBana.get(0), "12"); // cut before the write failed
        // The answer ran to its end under the box; the window is activated only when it closes.
        EXPECT_FALSE(h.panelq.Visible);
        EXPECT_EQ(h.DGCAudio1.state(0), VoiceState::Stopped);
        fresh.pressOk();
        EXPECT_FALSE(fresh.app.messageOpen());
        EXPECT_EQ(h.DGCAudio1.state(0), VoiceState::Looping); // the sound start-up ran again
        EXPECT_FALSE(fresh.app.closed());
        EXPECT_TRUE(h.musyta.Enabled && h.TimerDator.Enabled() && gameOn(h));
    }
}

// A failed write cancels the quit: the question closes, the level runs on and the old saved game
// stays. The old text need not be a level, as it is only compared and not loaded.
TEST_F(Commands, AFailedSaveOnQuitKeepsTheWindowOpen) {
    writeLevel("b0.qwe", "the game saved before");
    play(3);
    failSaves();
    g.clickOn(f.buttquit);
    EXPECT_EQ(f.Labelq.Caption, "Save game before quit?");
    yes();
    EXPECT_EQ(g.host.messages, std::vector<std::string>{"Error occured, try again"});
    EXPECT_FALSE(g.app.closed());
    EXPECT_TRUE(panelHidden());
    EXPECT_TRUE(levelRunning());
    EXPECT_EQ(g.dir.read("b0.qwe"), "the game saved before");
    g.pressOk();

    // Trying again once the disk has room saves and quits.
    f.SaveFileSteps = nullptr;
    g.clickOn(f.buttquit);
    yes();
    EXPECT_TRUE(g.app.closed());
    EXPECT_EQ(g.dir.read("b0.qwe"), test::levelText("3", FixtureRows()));
}

// The way out when saving keeps failing: No skips the save, so the full disk, still in place here,
// does not matter.
TEST_F(Commands, NoAfterAFailedSaveOnQuitStillQuits) {
    play(3);
    failSaves();
    g.clickOn(f.buttquit);
    yes();
    ASSERT_FALSE(g.app.closed());
    g.pressOk();
    g.clickOn(f.buttquit);
    no();
    EXPECT_TRUE(g.app.closed());
}

TEST_F(Commands, AMapThatIsNoLevelIsNotSavedOverTheSavedGame) {
    // Level 3 runs; then level 2's file goes missing and New Game's level start fails: the map is
    // empty while the Save button stays uncovered.
    writeLevel("b0.qwe", test::levelText("2", FixtureRows()));
    play(3);
    std::filesystem::remove(g.dir.path() / "b1.qwe");
    g.clickOn(f.buttnew);
    yes();
    ASSERT_EQ(g.host.messages, std::vector<std::string>{"File error. Run setup-file again"});
    ASSERT_TRUE(gameOn(f));
    ASSERT_FALSE(f.Model.board.holdsLevel());
    ASSERT_EQ(f.MemoBana.Count(), 0);
    g.pressOk();
    g.clickOn(f.buttsave);
    yes();
    EXPECT_EQ(g.host.messages.back(), "Error occured, try again");
    EXPECT_EQ(g.dir.read("b0.qwe"), test::levelText("2", FixtureRows()));
    g.pressOk();
    // Loading it still works.
    g.clickOn(f.buttload);
    yes();
    EXPECT_EQ(f.Model.level, 2);
    EXPECT_TRUE(levelRunning());
}

TEST_F(Commands, YesToSaveBeforeQuitOnAMapThatIsNoLevelQuitsWithoutSaving) {
    // A level start that failed in the middle of a level, with the file missing or broken: the
    // Save button stays uncovered, so the quit asks to save, but there is no game to keep.
    const char *const brokenFiles[] = {nullptr, "not a level\r\n"};
    for (const char *broken : brokenFiles) {
        SCOPED_TRACE(broken ? "a broken b1.qwe" : "no b1.qwe");
        test::Game fresh;
        TMainForm &h = fresh.form;
        fresh.dir.write("b3.qwe", test::levelText("3", FixtureRows()));
        fresh.dir.write("b0.qwe", "the game saved before");
        if (broken)
            fresh.dir.write("b1.qwe", broken);
        h.StartLevel(3);
        h.StartLevel(1);
        fresh.pressOk();
        ASSERT_TRUE(gameOn(h));
        fresh.clickOn(h.buttquit);
        ASSERT_EQ(h.Labelq.Caption, "Save game before quit?");
        fresh.clickOn(h.buttyes);
        EXPECT_TRUE(fresh.app.closed());
        EXPECT_EQ(fresh.host.messages.size(), 1u); // the file error only
        EXPECT_EQ(fresh.dir.read("b0.qwe"), "the game saved before");
    }
}

TEST_F(Commands, ALevelThatEndsUnderAnOpenQuestion) {
    // Lost under "Save game?": Yes no longer saves, as no level is in progress.
    play(3);
    g.clickOn(f.buttsave);
    gameOver(f);
    EXPECT_EQ(f.Labelq.Caption, "Game Over");
    EXPECT_TRUE(f.buttyes.Visible && f.buttno.Visible);
    yes();
    EXPECT_FALSE(g.dir.exists("b0.qwe"));
    EXPECT_TRUE(panelHidden());
    EXPECT_FALSE(g.app.closed());

    // Won under "Save game before quit?": Yes still saves the won level and quits.
    play(3);
    g.clickOn(f.buttquit);
    levelWon(f);
    EXPECT_EQ(f.Labelq.Caption, "Click for level 4");
    EXPECT_TRUE(f.buttyes.Visible && f.buttno.Visible);
    yes();
    EXPECT_EQ(g.dir.read("b0.qwe"), test::levelText("3", FixtureRows()));
    EXPECT_TRUE(g.app.closed());
}

TEST_F(Commands, TheGameGoesOnWhileAQuestionIsShown) {
    play(3);
    std::vector<int> draws;
    f.Model.rng.requests = &draws;
    ASSERT_EQ(f.Model.counted.playerCannons, 0);
    ASSERT_EQ(f.AntalKan1.Caption, "0"); // the first refresh draws the cannon, the next counts it
    g.clickOn(f.buttquit);
    g.advance(2000);
    EXPECT_TRUE(questionShown());
    EXPECT_TRUE(levelRunning());
    EXPECT_EQ(f.Model.counted.playerCannons, 1);
    EXPECT_EQ(f.AntalKan1.Caption, "1");
    // Every pass of the computer's turn draws the cell it may build on.
    EXPECT_GE(std::count(draws.begin(), draws.end(), kCells), 2);
    f.Model.rng.requests = nullptr;
}

TEST_F(Commands, ClicksOnTheDisabledPanelReachTheBoard) {
    play(3);
    f.ButtonWallClick();
    g.clickOn(f.buttsave);
    ASSERT_TRUE(questionShown());
    // Board point (230, 100): row 9, column 16, beside the wall at column 15, inside the panel
    // but beside its label and buttons.
    const int x = 230 - f.panelq.Left, y = 100 - f.panelq.Top;
    g.moveOver(f.panelq, x, y);
    g.clickOn(f.panelq, x, y);
    EXPECT_EQ(f.Model.board.map(9, 16), MapChar::PlayerWall);
    EXPECT_EQ(f.MemoBana.get(9)[15], '1');
    EXPECT_TRUE(questionShown());

    // The label takes the click itself.
    const std::string map = f.MemoBana.text();
    g.moveOver(f.Labelq, 5, 5);
    g.clickOn(f.Labelq, 5, 5);
    EXPECT_EQ(f.MemoBana.text(), map);

    // Between levels the same click does nothing.
    gameOver(f);
    g.clickOn(f.buttquit);
    test::setMap(f, 9, 16, 'X');
    f.UpdateControls();
    const std::string ended = f.MemoBana.text();
    g.moveOver(f.panelq, x, y);
    g.clickOn(f.panelq, x, y);
    EXPECT_EQ(f.Model.board.map(9, 16), MapChar::Ground);
    EXPECT_EQ(f.MemoBana.text(), ended);
    EXPECT_EQ(f.Labelq.Caption, "Quit game?");
}

TEST(CommandsWithoutSounds, EveryCommandWorksSilently) {
    test::Game g(false);
    TMainForm &f = g.form;
    g.dir.write("b1.qwe", test::levelText("1", FixtureRows()));
    ASSERT_EQ(g.host.messages.size(), 1u); // the start-up's own box
    g.pressOk();
    g.clickOn(f.buttnew); // at level 1: starts at once
    EXPECT_TRUE(gameOn(f) && f.musyta.Enabled);
    struct Case {
        const Image *button;
        const char *question;
    } cases[] = {
        {&f.buttload, "Load saved game?"},
        {&f.buttsave, "Save game?"},
        {&f.buttquit, "Save game before quit?"},
    };
    for (const Case &c : cases) {
        g.clickOn(*c.button);
        EXPECT_EQ(f.Labelq.Caption, c.question);
        EXPECT_TRUE(f.panelq.Visible && f.buttyes.Visible);
    }
    g.clickOn(f.buttyes);
    EXPECT_EQ(g.dir.read("b0.qwe"), test::levelText("1", FixtureRows()));
    EXPECT_TRUE(g.app.closed());
    EXPECT_EQ(g.host.messages.size(), 1u);
}
