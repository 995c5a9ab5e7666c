// SPDX-License-Identifier: GPL-3.0-or-later
// The game's two message boxes in its own window: what stands behind them, what goes on while
// they are open, and what closing them does.
#include "player/player.h"
#include "tests/board_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kv;

namespace {

test::LevelMap BoxTestMap() {
    test::LevelMap m;
    m.cannon(5, 4).cannon(5, 44, 'A', 'B');
    m.at(10, 4) = '3';
    m.at(15, 5) = 'P';
    m.at(10, 44) = 'C';
    m.at(15, 45) = 'G';
    m.put(20, 40, "AAAAAA");
    return m;
}

} // namespace

TEST(GameMessages, AFileErrorStandsOverTheCurrentFrameAndReturnLetsTheGameGoOn) {
    test::Game g;
    TMainForm &f = g.form;
    test::startMap(g, BoxTestMap(), 1);
    kv::LevelWon(f.Model, f); // "Click for level 2" offered
    f.UpdateControls();
    ASSERT_TRUE(f.panelq.Visible);
    g.dir.write("b2.qwe", "2\r\nnot a map\r\n");
    f.DGCAudio1.StopSound(0);
    f.DGCAudio1.StopSound(11);

    g.clickOn(f.panelq, 150, 180);
    ASSERT_TRUE(g.app.messageOpen());
    EXPECT_EQ(g.app.messageBox().text(), "File error. Run setup-file again");
    // The level start has run to its end under the box: the panel it hid is hidden.
    EXPECT_FALSE(f.panelq.Visible);
    EXPECT_FALSE(f.Labelq.Visible);
    EXPECT_EQ(f.Model.level, 1);
    EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Stopped); // activation waits for the box

    g.clickOn(f.buttnew); // held by the box
    EXPECT_FALSE(f.musyta.Enabled);
    g.app.keyDown(kKeyEscape);
    EXPECT_FALSE(g.app.messageOpen());
    EXPECT_FALSE(g.app.closed()) << "Escape closed the box, not the game";
    EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Looping);

    g.clickOn(f.buttnew); // at level 1 again: starts at once
    EXPECT_TRUE(f.musyta.Enabled);
    EXPECT_EQ(f.Labellevel.Caption, "Level 1");
    EXPECT_EQ(g.host.messages.size(), 1u);
}

TEST(GameMessages, BehindAFailedSaveTheComputerPlaysOnAndTheBoardTakesNoClick) {
    test::Game g;
    TMainForm &f = g.form;
    test::startMap(g, BoxTestMap(), 1);
    // The computer builds but holds its fire, so that the player's side stays as it is.
    f.TimerDatorbygger.setEnabled(false);
    std::filesystem::create_directory(g.dir.path() / "b0.qwe");
    f.ButtonWallClick();
    g.clickOn(f.buttsave);
    g.clickOn(f.buttyes);
    ASSERT_TRUE(g.app.messageOpen());
    EXPECT_EQ(g.app.messageBox().text(), "Error occured, try again");

    const std::string before = f.MemoBana.text();
    int refreshes = 0;
    const auto refresh = f.Timerrita.OnTimer;
    f.Timerrita.OnTimer = [&] {
        ++refreshes;
        refresh();
    };
    g.advance(30000);
    EXPECT_NE(f.MemoBana.text(), before) << "the computer built under the box";
    EXPECT_EQ(refreshes, 15);
    EXPECT_TRUE(g.app.messageOpen());

    // A click beside a wall of the player's builds nothing while the box is open.
    const std::string map = f.MemoBana.text();
    g.moveOver(f.musyta, 15 * 2 + 7, 12 * 2 + 6); // row 3, column 3, above the ring's corner
    g.clickOn(f.musyta, 15 * 2 + 7, 12 * 2 + 6);
    EXPECT_EQ(f.MemoBana.text(), map);

    g.app.keyDown(kKeyReturn);
    EXPECT_FALSE(g.app.messageOpen());
    g.moveOver(f.musyta, 15 * 2 + 7, 12 * 2 + 6);
    g.clickOn(f.musyta, 15 * 2 + 7, 12 * 2 + 6);
    EXPECT_EQ(f.Model.board.map(3, 3), MapChar::PlayerWall);
    EXPECT_EQ(f.MemoBana.get(3)[2], '1');
    g.app.keyDown(kKeyEscape);
    EXPECT_TRUE(g.app.closed());
}
