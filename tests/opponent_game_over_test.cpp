// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's firing rhythm and the end of a lost game, with and without a question open.
#include "shell/questions.h"
#include "tests/opponent_fixture.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::BaseMap;
using kv::test::LevelMap;

namespace {

class GameOverTest : public ::testing::Test, public test::OpponentBoard {
  protected:
    // Level 5 (clouds show from level 3 on) without a house of the player's: lost at the
    // first tick.
    void startLostLevel() {
        LevelMap m = BaseMap();
        m.put(25, 5, "X").put(25, 7, "X");
        start(m, "5");
        ASSERT_EQ(f.Model.level, 5);
        ASSERT_TRUE(f.cloud4.Visible);
        ASSERT_EQ(f.backleft.Picture, f.left2.Picture);
    }
    // The New game question, as the command shows it.
    void askQuestion() {
        kv::AskQuestion(f.Model, f, Question::NewGame);
        f.UpdateControls();
        ASSERT_EQ(f.Labelq.Caption, "New game?");
        ASSERT_TRUE(f.buttyes.Visible);
        ASSERT_FALSE(f.panelq.Enabled);
        silence();
    }
    void expectLevelStopped() {
        for (const Image *c : {&f.cloud1, &f.cloud2, &f.cloud3, &f.cloud4})
            EXPECT_FALSE(c->Visible) << c->Name;
        for (const Timer *t : {&f.Timerrita, &f.TimerDator, &f.TimerDatorbygger, &f.TimerCloud})
            EXPECT_FALSE(t->Enabled()) << t->Name;
        EXPECT_FALSE(f.musyta.Enabled);
        EXPECT_EQ(f.backleft.Picture, f.left1.Picture);
        EXPECT_EQ(f.backright.Picture, f.right1.Picture);
        EXPECT_EQ(f.backtop.Picture, f.top1.Picture);
        EXPECT_EQ(f.backbottom.Picture, f.bottom1.Picture);
        EXPECT_EQ(f.Labelq.Caption, "Game Over");
        EXPECT_EQ(f.Model.level, 1);
        for (const Image *g2 :
             {&f.imagegrey, &f.Imagegrey2, &f.Imagegrey3, &f.Imagegrey4, &f.Imagegrey5})
            EXPECT_TRUE(g2->Visible) << g2->Name;
        EXPECT_FALSE(f.Model.gameOn);
        EXPECT_EQ(f.DGCAudio1.state(0), VoiceState::Once);
        EXPECT_TRUE(f.panelq.Visible);
        EXPECT_TRUE(f.Labelq.Visible);
    }
};

TEST_F(GameOverTest, StopsTheLevelAndOffersLevelOne) {
    startLostLevel();
    f.TimerDatorTimer();
    expectLevelStopped();
    EXPECT_TRUE(f.panelq.Enabled);
    EXPECT_FALSE(f.buttyes.Visible);
    EXPECT_FALSE(f.buttno.Visible);

    g.dir.write("b1.qwe", test::levelText("1", BaseMap().rows));
    g.clickOn(f.panelq, 150, 20);
    EXPECT_EQ(f.Labellevel.Caption, "Level 1");
    EXPECT_TRUE(f.TimerDator.Enabled());
    EXPECT_TRUE(f.musyta.Enabled);
    EXPECT_FALSE(f.panelq.Visible);
    EXPECT_FALSE(f.Labelq.Visible);
}

TEST_F(GameOverTest, UnderAnOpenQuestionThePanelKeepsItsButtonsAndIgnoresClicks) {
    startLostLevel();
    askQuestion();
    f.TimerDatorTimer();
    expectLevelStopped();
    EXPECT_FALSE(f.panelq.Enabled);
    EXPECT_TRUE(f.buttyes.Visible);
    EXPECT_TRUE(f.buttno.Visible);

    g.dir.write("b1.qwe", test::levelText("1", BaseMap().rows));
    g.clickOn(f.panelq, 150, 20);
    EXPECT_FALSE(f.TimerDator.Enabled());
    EXPECT_TRUE(f.panelq.Visible);
    EXPECT_EQ(f.Labelq.Caption, "Game Over");
    EXPECT_EQ(f.Model.level, 1);

    // New Game is the way back: at level 1 it asks nothing.
    g.clickOn(f.buttnew);
    EXPECT_TRUE(f.TimerDator.Enabled());
    EXPECT_FALSE(f.panelq.Visible);
    EXPECT_FALSE(f.buttyes.Visible);
}

TEST_F(GameOverTest, TimersStoppedByTheGameOverStayStopped) {
    startLostLevel();
    g.advance(500); // the first tick loses the game
    ASSERT_TRUE(gameOver());
    const std::string map = f.MemoBana.text();
    g.advance(60000);
    EXPECT_EQ(f.MemoBana.text(), map);
    EXPECT_TRUE(f.Model.firingWindow) << "the firing window opened at 200 ms and never closed";
}

// The window opens 200 ms into the first level, then stays open 5 s after every 15 s closed.
TEST(FiringRhythm, OpensForFiveSecondsInEveryTwenty) {
    test::OpponentBoard b;
    LevelMap m = BaseMap();
    m.put(26, 44, "XXXX"); // the computer has no cannon, so it never fires and the level runs on
    b.start(m, "1", 0);
    struct Step {
        int64_t at;
        bool open;
        int interval;
    } steps[] = {
        {199, false, 200},     {200, true, 5000},   {5199, true, 5000},    {5200, false, 15000},
        {20199, false, 15000}, {20200, true, 5000}, {25200, false, 15000}, {40200, true, 5000},
    };
    for (const auto &s : steps) {
        b.g.advance(s.at - b.g.host.now);
        ASSERT_TRUE(b.f.TimerDator.Enabled()) << "the level runs";
        EXPECT_EQ(b.f.Model.firingWindow, s.open) << s.at;
        EXPECT_EQ(b.f.TimerDatorbygger.Interval(), s.interval) << s.at;
    }
    // A new level closes the window and keeps the last interval.
    b.f.StartLevel(1);
    EXPECT_FALSE(b.f.Model.firingWindow);
    b.g.advance(4999);
    EXPECT_FALSE(b.f.Model.firingWindow);
    b.g.advance(1);
    EXPECT_TRUE(b.f.Model.firingWindow);
}

} // namespace
