// SPDX-License-Identifier: GPL-3.0-or-later
// What the game shows and how it takes a slip: the level-end panel's grace, Escape that pauses
// before it quits, the keys for the tools, refused builds and cannons that do not fire marked on
// the board, the lines on the top bar, the second help page and the window remembered.
#include "app/session.h"

#include "board/refresh.h"
#include "opponent/opponent.h"
#include "platform/keys.h"
#include "player/player.h"
#include "tests/board_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace kv;

namespace {

// A game with its session on a small level: a cannon (anchor (6, 4)), a house, both gold houses.
struct Played {
    Played() : session(g.form, {}, {}, {}) {}
    // Level 1 is `map`; a won level goes on to the same map as level 2.
    void start(const test::LevelMap &map = test::PlayableMap()) {
        g.dir.write("b2.qwe", map.text("2"));
        test::startMap(g, map, 1);
    }
    void key(int k) { g.app.keyDown(k); }
    void win() {
        kv::LevelWon(g.form.Model, g.form);
        g.form.UpdateControls();
    }
    test::Game g;
    Session session;
};

// The board point at the middle of cell (row, col).
int xOf(int col) {
    return TileLeft(col) + 7;
}
int yOf(int row) {
    return TileTop(row) + 6;
}

} // namespace

// ---- the level-end panel's grace ------------------------------------------------------------

TEST(PanelGrace, ClicksWithinItAreIgnoredThenTheLineShowsAndAClickGoesOn) {
    struct Case {
        const char *what;
        void (*end)(Played &);
        bool onWords; // the click lands on the panel's words rather than the oval
    } cases[] = {
        {"a won level, a click on the oval", [](Played &p) { p.win(); }, false},
        {"a won level, a click on the words", [](Played &p) { p.win(); }, true},
        {"Game Over",
         [](Played &p) {
             kv::GameOver(p.g.form.Model, p.g.form);
             p.g.form.UpdateControls();
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Played p;
        p.start();
        c.end(p);
        TMainForm &f = p.g.form;
        const Control &target = c.onWords ? static_cast<const Control &>(f.Labelq) : f.panelq;
        ASSERT_TRUE(f.panelq.Visible);
        for (int at : {0, 350, 699}) {
            p.g.advance(at == 0 ? 0 : (at == 350 ? 350 : 349));
            p.g.clickOn(target, 20, 10);
            EXPECT_TRUE(f.panelq.Visible) << "at " << at << " ms";
            EXPECT_FALSE(f.Model.playing) << "at " << at << " ms";
            EXPECT_FALSE(p.session.PanelHint.Visible) << "at " << at << " ms";
        }
        p.g.advance(1);
        EXPECT_FALSE(p.session.panelGrace());
        EXPECT_TRUE(p.session.PanelHint.Visible);
        EXPECT_EQ(p.session.PanelHint.Caption.value(), "click to go on");
        p.g.clickOn(target, 20, 10);
        EXPECT_TRUE(f.Model.playing);
        EXPECT_FALSE(f.panelq.Visible);
        EXPECT_FALSE(p.session.PanelHint.Visible);
    }
}

TEST(PanelGrace, AQuestionHasNoLineAndTheHelpCoversIt) {
    Played p;
    p.start();
    TMainForm &f = p.g.form;
    f.ButtonsaveClick();
    p.g.advance(1000);
    EXPECT_TRUE(f.panelq.Visible);
    EXPECT_FALSE(p.session.PanelHint.Visible); // a question does not take clicks
    f.buttnoClick();
    p.win();
    f.ImagefrageClick();
    p.g.advance(800);
    EXPECT_FALSE(p.session.PanelHint.Visible); // under the help page
    f.ImagehelpClick();
    EXPECT_TRUE(p.session.PanelHint.Visible);
}

// ---- Escape ------------------------------------------------------------------------------------

TEST(EscapeKey, DuringALevelTheFirstPausesAndTheSecondQuits) {
    Played p;
    p.start();
    p.key(kKeyEscape);
    EXPECT_FALSE(p.g.app.closed());
    EXPECT_TRUE(p.session.paused());
    EXPECT_TRUE(p.g.app.timers().paused());
    EXPECT_TRUE(p.session.PausedNotice.Visible);
    EXPECT_EQ(p.session.PausedHint.Caption.value(), "Escape again quits, P resumes");
    // P resumes and the forgiveness is whole again: one more Escape only pauses.
    p.key(kKeyP);
    EXPECT_FALSE(p.session.paused());
    EXPECT_EQ(p.session.PausedHint.Caption.value(), Session::kResumeHint);
    p.key(kKeyEscape);
    EXPECT_FALSE(p.g.app.closed());
    p.key(kKeyEscape);
    EXPECT_TRUE(p.g.app.closed());
}

TEST(EscapeKey, OutsideALevelItQuitsAtOnce) {
    struct Case {
        const char *when;
        void (*reach)(Played &);
    } cases[] = {
        {"before the first level", [](Played &) {}},
        {"after a won level",
         [](Played &p) {
             p.start();
             p.win();
         }},
        {"after Game Over",
         [](Played &p) {
             p.start();
             kv::GameOver(p.g.form.Model, p.g.form);
             p.g.form.UpdateControls();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        Played p;
        c.reach(p);
        p.key(kKeyEscape);
        EXPECT_TRUE(p.g.app.closed());
    }
}

// The pause leaves the board in sight: the notice stands on the frame below it.
TEST(EscapeKey, TheNoticeLiesOffTheBoard) {
    Played p;
    const Control &n = p.session.PausedNotice, &board = p.g.form.Panel1;
    EXPECT_GE(n.Top, board.Top + board.Height);
    EXPECT_LE(n.Top + n.Height, p.g.form.PanelMain.Height);
}

// ---- the keys for the tools ---------------------------------------------------------------------

TEST(ToolKeys, DigitsAndInitialsChooseTheToolsOnlyWhileTheirButtonsCanBeClicked) {
    const struct {
        int key;
        Tool tool;
    } keys[] = {{'1', Tool::Wall}, {'2', Tool::Industry}, {'3', Tool::House}, {'4', Tool::Ground},
                {'W', Tool::Wall}, {'I', Tool::Industry}, {'H', Tool::House}, {'G', Tool::Ground}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        Played before; // no game on: the tools lie under their grey covers
        before.key(k.key);
        EXPECT_EQ(before.g.form.Model.tool, Tool::None);

        Played p;
        p.start();
        p.key(k.key);
        EXPECT_EQ(p.g.form.Model.tool, k.tool);
        EXPECT_TRUE(
            p.g.form.buttwall.Picture ==
            (k.tool == Tool::Wall ? p.g.form.Imagevagg2.Picture : p.g.form.Imagevagg1.Picture));

        Played paused;
        paused.start();
        paused.key(kKeyP);
        paused.key(k.key);
        EXPECT_EQ(paused.g.form.Model.tool, Tool::None);
    }
}

// The session's keys and the grace change nothing the rules see: a game played with them goes
// on exactly as its twin played with clicks on the buttons and no session.
TEST(ToolKeys, KeysPlayTheSameGameAsTheButtons) {
    Played keyed;
    test::Game twin; // its folder is the current one now: both read their level from it
    test::startMap(twin, test::PlayableMap(), 1);
    keyed.start();
    std::vector<int> draws, twinDraws;
    keyed.g.form.Model.rng.requests = &draws;
    twin.form.Model.rng.requests = &twinDraws;
    const struct {
        int key;
        Image TMainForm::*button;
    } steps[] = {{'1', &TMainForm::buttwall},
                 {'H', &TMainForm::butthouse},
                 {'2', &TMainForm::buttindustry},
                 {'G', &TMainForm::buttground}};
    for (const auto &s : steps) {
        keyed.key(s.key);
        twin.clickOn(twin.form.*(s.button));
        for (test::Game *g : {&keyed.g, &twin}) {
            g->moveOver(g->form.musyta, xOf(3), yOf(7));
            g->clickOn(g->form.musyta, xOf(3), yOf(7));
            g->advance(700);
        }
        ASSERT_EQ(keyed.g.form.MemoBana.text(), twin.form.MemoBana.text());
    }
    EXPECT_EQ(draws, twinDraws);
    keyed.g.form.Model.rng.requests = nullptr;
    twin.form.Model.rng.requests = nullptr;
}

// ---- marks on the board -----------------------------------------------------------------------

TEST(BoardMarks, ARefusedBuildShowsACrossForLessThanHalfASecond) {
    struct Case {
        const char *what;
        Tool tool;
        int row, col;
        bool refused;
    } cases[] = {
        // (10, 4) is the house: the cell under it has a neighbour but no wall beside it.
        {"a wall away from any wall", Tool::Wall, 11, 4, true},
        {"a house away from any wall", Tool::House, 11, 4, true},
        {"no tool chosen", Tool::None, 11, 4, true},
        {"a wall beside the ring", Tool::Wall, 9, 8, false},
        {"ground on ground", Tool::Ground, 11, 4, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Played p;
        p.start();
        TMainForm &f = p.g.form;
        f.Model.tool = c.tool;
        p.g.moveOver(f.musyta, xOf(c.col), yOf(c.row));
        const std::string map = f.MemoBana.text();
        p.g.clickOn(f.musyta, xOf(c.col), yOf(c.row));
        EXPECT_EQ(f.Refusals.Showing(), c.refused ? 1 : 0);
        if (!c.refused)
            continue;
        EXPECT_EQ(f.MemoBana.text(), map); // nothing was built
        const Image *shown = nullptr;
        for (const Image &v : f.Refusals.Views)
            if (v.Visible)
                shown = &v;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Left.value(), TileLeft(c.col));
        EXPECT_EQ(shown->Top.value(), TileTop(c.row));
        EXPECT_FALSE(shown->Enabled); // clicks go through to the board
        p.g.advance(RefusalMarks::kShowMs);
        EXPECT_EQ(f.Refusals.Showing(), 0);
        EXPECT_LE(RefusalMarks::kShowMs, 500);
    }
}

TEST(BoardMarks, CannonsAndIndustryThatDoNotFireAreHatched) {
    test::LevelMap map = test::PlayableMap();
    // A ring with a gap (no wall at (13, 14)) round a full block of industry.
    map.cannon(14, 14);
    map.at(13, 14) = 'X';
    Played p;
    p.start(map);
    TMainForm &f = p.g.form;
    f.RefreshBoard();
    auto hatched = [&] {
        std::set<int> cells;
        for (const Image &v : f.Reads.Views)
            if (v.Visible)
                cells.insert(CellNumber(v.Top / 12 + 1, v.Left / 15 + 1));
        return cells;
    };
    const std::set<int> gapRing{CellNumber(14, 14), CellNumber(14, 15), CellNumber(15, 14),
                                CellNumber(15, 15)};
    EXPECT_EQ(f.Model.counted.playerCannons, 1);
    EXPECT_EQ(hatched(), gapRing);

    // A shot takes a quarter of the counted cannon: its three other quarters still show a
    // cannon's picture, and no longer fire.
    TBoardCell &hit = f.Model.board.at(7, 5);
    hit.Code = CodeMark::Crater;
    hit.Map = MapChar::Ground;
    hit.Shown = ShownMark::Redraw;
    const std::vector<std::string> before = f.Model.board.lines();
    f.RefreshBoard();
    EXPECT_EQ(f.Model.counted.playerCannons, 0);
    std::set<int> expected = gapRing;
    for (int n : {CellNumber(6, 4), CellNumber(6, 5), CellNumber(7, 4)})
        expected.insert(n);
    EXPECT_EQ(hatched(), expected);
    EXPECT_EQ(f.Model.board.lines(), before); // the layer only reads
}

// ---- the top bar ------------------------------------------------------------------------------

TEST(TopBarLines, TheGoldHouseLineShowsWhileTheComputerHasNone) {
    Played p;
    p.start();
    TMainForm &f = p.g.form;
    EXPECT_FALSE(f.LabelGoldHidden.Visible);
    test::setMap(f, 15, 45, 'A'); // the computer builds over its gold house
    test::cellAt(f, 15, 45).Code = CodeMark::Redraw;
    test::cellAt(f, 15, 45).Shown = ShownMark::Redraw;
    f.RefreshBoard();
    ASSERT_FALSE(f.Model.computerGoldHouse);
    EXPECT_TRUE(f.LabelGoldHidden.Visible);
    EXPECT_FALSE(f.LabelGoldHidden.Enabled);
    p.win(); // between levels the line has nothing to say
    EXPECT_FALSE(f.LabelGoldHidden.Visible);
}

TEST(TopBarLines, GameSavedShowsForAboutASecondAfterASaveThatWorked) {
    for (bool works : {true, false}) {
        SCOPED_TRACE(works ? "the save works" : "b0.qwe is a folder");
        Played p;
        p.start();
        TMainForm &f = p.g.form;
        if (!works)
            std::filesystem::create_directory(p.g.dir.path() / "b0.qwe");
        f.ButtonsaveClick();
        f.buttyesClick();
        EXPECT_EQ(f.LabelSaved.Visible.value(), works);
        if (!works) {
            p.g.pressOk();
            continue;
        }
        p.g.advance(TMainForm::kSavedShowMs - 1);
        EXPECT_TRUE(f.LabelSaved.Visible);
        p.g.advance(1);
        EXPECT_FALSE(f.LabelSaved.Visible);
    }
}

TEST(TopBarLines, TheGaugesCarryTheirNumbers) {
    Played p;
    p.start();
    TMainForm &f = p.g.form;
    f.RefreshBoard();
    EXPECT_EQ(f.GaugeIndustryText.Caption.value(), std::to_string(f.GaugeIndustry.Progress()));
    EXPECT_EQ(f.GaugeHouseText.Caption.value(), std::to_string(f.GaugeHouse.Progress()));
    EXPECT_EQ(f.GaugeIndustryText.Caption.value(), "1");
}

// ---- the help ---------------------------------------------------------------------------------

TEST(HelpPages, TheClassicPageComesFirstAndOpensTheSecond) {
    Played p;
    TMainForm &f = p.g.form;
    auto pages = [&] {
        return std::vector<bool>{f.Imagehelp.Visible, f.butthelpmore.Visible, f.Imagehelp2.Visible};
    };
    p.g.clickOn(f.Imagefrage);
    EXPECT_EQ(pages(), (std::vector<bool>{true, true, false}));
    p.g.clickOn(f.butthelpmore);
    EXPECT_EQ(pages(), (std::vector<bool>{false, false, true}));
    p.g.clickOn(f.Imagefrage); // "?" with the help open leaves it as it is
    EXPECT_EQ(pages(), (std::vector<bool>{false, false, true}));
    p.g.clickOn(f.Imagehelp2, 300, 200);
    EXPECT_EQ(pages(), (std::vector<bool>{false, false, false}));
    p.g.clickOn(f.Imagefrage);
    EXPECT_EQ(pages(), (std::vector<bool>{true, true, false}));
    p.g.clickOn(f.Imagehelp, 300, 200); // the classic page still closes where it is clicked
    EXPECT_EQ(pages(), (std::vector<bool>{false, false, false}));
}
