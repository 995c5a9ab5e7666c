// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic player against the shipped first level.
#include "tests/test_support.h"
#include "tools/autoplay/autoplayer.h"

#include <gtest/gtest.h>

#include <map>

using namespace kv;

TEST(AutoPlayer, WinsTheShippedFirstLevelThroughTheMouseAtAHumanPace) {
    const std::string level = test::shippedLevel(1);
    ASSERT_FALSE(level.empty());

    test::Game g(true, 1);
    g.dir.write("b1.qwe", level);
    g.form.StartLevel(1);
    ASSERT_TRUE(g.host.messages.empty());

    // Every click the player makes must reach the game through the mouse routing: record when
    // the board and the tool buttons get theirs.
    std::vector<int64_t> clickTimes;
    int boardClicks = 0;
    for (Control *c :
         std::initializer_list<Control *>{&g.form.musyta, &g.form.buttwall, &g.form.buttindustry,
                                          &g.form.butthouse, &g.form.buttground}) {
        c->OnClick = [c, inner = c->OnClick, &clickTimes, &boardClicks, &g] {
            clickTimes.push_back(g.host.now);
            boardClicks += c == &g.form.musyta;
            inner();
        };
    }

    const autoplay::PlayResult r = autoplay::Play(g.form, g.app, g.host);

    EXPECT_EQ(r.outcome, autoplay::Outcome::Won)
        << autoplay::OutcomeName(r.outcome) << " " << r.note;
    EXPECT_LE(r.timeMs, 30 * 60 * 1000);
    // The game itself says so: the level-end panel offers level 2.
    EXPECT_TRUE(g.form.panelq.Visible);
    EXPECT_EQ(g.form.Labelq.Caption, "Click for level 2");
    EXPECT_EQ(g.form.Model.level, 2);
    EXPECT_TRUE(g.host.messages.empty());

    ASSERT_EQ(static_cast<int>(clickTimes.size()), r.clicks);
    EXPECT_GE(r.shots, 1);
    EXPECT_GE(boardClicks, r.shots);
    for (size_t i = 1; i < clickTimes.size(); ++i)
        EXPECT_GE(clickTimes[i] - clickTimes[i - 1], 300) << "clicks " << i - 1 << " and " << i;
}

// The human-paced player: a person who builds gets through the first level, and one who only
// clicks at the gold house does not get through the fifth. There the clouds hide the gold house
// at the start in most games; in this one it shows after the first cloud move, 10 s in, and the
// computer's battery breaks the lone cannon's side before the clicks find it.
struct HumanGame {
    int level;
    autoplay::Strategy strategy;
    uint64_t seed;
    autoplay::Outcome outcome;
    const char *panel;
};

class HumanPaced : public ::testing::TestWithParam<HumanGame> {};

TEST_P(HumanPaced, PlaysTheShippedLevelAtAPersonsPace) {
    const HumanGame &p = GetParam();
    const std::string level = test::shippedLevel(p.level);
    ASSERT_FALSE(level.empty());

    test::Game g(true, p.seed);
    g.dir.write("b" + std::to_string(p.level) + ".qwe", level);
    // As in the balance table: the level follows a won one.
    autoplay::BeginLevel(g.form, p.level, autoplay::LevelStart::Campaign, p.seed);
    ASSERT_TRUE(g.host.messages.empty());

    std::vector<int64_t> clickTimes;
    int toolClicks = 0, ownHalfClicks = 0;
    for (Control *c :
         std::initializer_list<Control *>{&g.form.musyta, &g.form.buttwall, &g.form.buttindustry,
                                          &g.form.butthouse, &g.form.buttground}) {
        c->OnClick = [c, inner = c->OnClick, &clickTimes, &toolClicks, &ownHalfClicks, &g] {
            clickTimes.push_back(g.host.now);
            toolClicks += c != &g.form.musyta;
            ownHalfClicks += c == &g.form.musyta && g.form.marker.Left < 375;
            inner();
        };
    }

    autoplay::PlayOptions opt = autoplay::HumanPace(p.strategy);
    opt.seed = p.seed;
    const autoplay::PlayResult r = autoplay::Play(g.form, g.app, g.host, opt);

    EXPECT_EQ(r.outcome, p.outcome) << autoplay::OutcomeName(r.outcome) << " " << r.note;
    EXPECT_TRUE(g.form.panelq.Visible);
    EXPECT_EQ(g.form.Labelq.Caption, p.panel);
    EXPECT_GE(r.shots, 1);
    ASSERT_EQ(static_cast<int>(clickTimes.size()), r.clicks);
    for (size_t i = 1; i < clickTimes.size(); ++i)
        EXPECT_GE(clickTimes[i] - clickTimes[i - 1], 600) << "clicks " << i - 1 << " and " << i;
    if (p.strategy == autoplay::Strategy::Clicker) {
        EXPECT_EQ(toolClicks, 0);
        EXPECT_EQ(ownHalfClicks, 0);
        EXPECT_EQ(r.shots, r.clicks);
    } else {
        EXPECT_GT(toolClicks, 0);
        EXPECT_GT(ownHalfClicks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HumanPaced,
                         ::testing::Values(HumanGame{1, autoplay::Strategy::Builder, 1,
                                                     autoplay::Outcome::Won, "Click for level 2"},
                                           HumanGame{5, autoplay::Strategy::Clicker, 11,
                                                     autoplay::Outcome::Lost, "Game Over"}),
                         [](const ::testing::TestParamInfo<HumanGame> &i) {
                             return std::string(autoplay::StrategyName(i.param.strategy)) +
                                    "Level" + std::to_string(i.param.level);
                         });

// A fresh program opens the computer's first firing window 200 ms after the start of any
// level; in a campaign only the first level starts so, and each later one keeps the rhythm a
// won level leaves: the next window 15 s away in three games of four (a win falls in the 15 s
// the window is closed), otherwise 5 s, and the computer's next tick 100 to 1000 ms away.
TEST(BalanceLevelStart, ACampaignLevelKeepsTheTimersAWonLevelLeaves) {
    std::map<int, int> rhythms;
    std::map<int, int> ticks;
    for (uint64_t seed = 1; seed <= 4000; ++seed) {
        const autoplay::ComputerTimers t = autoplay::TimersAfterAWin(seed);
        ++rhythms[t.firingRhythm];
        ++ticks[t.tick];
    }
    ASSERT_EQ(rhythms.size(), 2u);
    EXPECT_NEAR(rhythms[15000], 3000, 150);
    EXPECT_NEAR(rhythms[5000], 1000, 150);
    ASSERT_EQ(ticks.size(), 10u);
    EXPECT_EQ(ticks.begin()->first, 100);
    EXPECT_EQ(ticks.rbegin()->first, 1000);

    struct Case {
        int level;
        autoplay::LevelStart start;
        bool followsAWin;
    };
    for (const Case c : {Case{1, autoplay::LevelStart::Campaign, false},
                         Case{4, autoplay::LevelStart::Fresh, false},
                         Case{4, autoplay::LevelStart::Campaign, true}}) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            test::Game g(true, seed);
            g.dir.write("b" + std::to_string(c.level) + ".qwe",
                        test::PlayableMap().text(std::to_string(c.level)));
            autoplay::BeginLevel(g.form, c.level, c.start, seed);
            ASSERT_TRUE(g.form.TimerDatorbygger.Enabled());
            EXPECT_FALSE(g.form.Model.firingWindow);
            const autoplay::ComputerTimers left = autoplay::TimersAfterAWin(seed);
            EXPECT_EQ(g.form.TimerDatorbygger.Interval(), c.followsAWin ? left.firingRhythm : 200)
                << "level " << c.level << ", seed " << seed;
            EXPECT_EQ(g.form.TimerDator.Interval(), c.followsAWin ? left.tick : 500)
                << "level " << c.level << ", seed " << seed;
        }
    }
}

// The player's one cannon and house and its gold house; the computer's gold house in row 15 at
// `goldColumn`, and nothing else of the computer's.
namespace {
test::LevelMap OneCannonAndGoldHouses(int goldColumn) {
    test::LevelMap m;
    m.cannon(6, 3).put(6, 6, "3").put(21, 11, "P").put(15, goldColumn, "G");
    return m;
}
} // namespace

// A person does not see a gold house under a cloud, so does not fire at it. From level 6 on the
// biggest cloud always covers the middle of the computer's half; at level 2 there are no
// clouds. The computer has no cannon here, so nothing ends the game early.
TEST(HumanPacedPlayer, FiresOnlyAtAGoldHouseInSight) {
    // Row 15, column 35: under the big cloud wherever it drifts.
    const test::LevelMap map = OneCannonAndGoldHouses(35);
    for (const auto &[line0, seen] : {std::pair{"6", false}, std::pair{"2", true}}) {
        SCOPED_TRACE(std::string("level ") + line0);
        test::Game g(true, 3);
        g.dir.write("b0.qwe", map.text(line0));
        g.form.StartLevel(0);
        ASSERT_TRUE(g.host.messages.empty());
        int64_t firstShot = -1;
        g.form.musyta.OnClick = [&, inner = g.form.musyta.OnClick] {
            if (firstShot < 0)
                firstShot = g.host.now;
            inner();
        };
        autoplay::PlayOptions opt = autoplay::HumanPace(autoplay::Strategy::Clicker);
        opt.limitMs = 8000;
        const autoplay::PlayResult r = autoplay::Play(g.form, g.app, g.host, opt);
        if (seen) {
            EXPECT_GT(r.shots, 0);
            // A person first takes 3 s to look at the new board, and then reacts 400 ms late.
            EXPECT_GE(firstShot, 3400);
        } else {
            EXPECT_EQ(r.outcome, autoplay::Outcome::TimedOut) << autoplay::OutcomeName(r.outcome);
            EXPECT_EQ(r.shots, 0);
            EXPECT_TRUE(g.form.cloud1.Visible);
        }
    }
}

// The reading time at a level start: nothing is clicked before it has passed, and a player
// that never stops reading (the idle player) never clicks at all. Without a reading time the
// first shot still waits for the level's cannon, counted from the computer's first tick at
// 500 ms, and for the player's 400 ms of reaction.
TEST(HumanPacedPlayer, ClicksNothingWhileItTakesInTheBoard) {
    const test::LevelMap map = OneCannonAndGoldHouses(41);
    struct Case {
        autoplay::Strategy strategy;
        int64_t readingMs;
        int64_t firstClickNotBefore; // -1: no click at all
    };
    for (const Case &c :
         {Case{autoplay::Strategy::Clicker, 0, 900}, Case{autoplay::Strategy::Clicker, 3000, 3400},
          Case{autoplay::Strategy::Builder, 5000, 5400}, Case{autoplay::Strategy::Idle, 0, -1}}) {
        SCOPED_TRACE(std::string(autoplay::StrategyName(c.strategy)) + ", reading " +
                     std::to_string(c.readingMs) + " ms");
        test::Game g(true, 3);
        g.dir.write("b0.qwe", map.text("2"));
        g.form.StartLevel(0);
        ASSERT_TRUE(g.host.messages.empty());
        int64_t firstClick = -1;
        for (Control *ctl : std::initializer_list<Control *>{
                 &g.form.musyta, &g.form.buttwall, &g.form.buttindustry, &g.form.butthouse,
                 &g.form.buttground}) {
            ctl->OnClick = [&, inner = ctl->OnClick] {
                if (firstClick < 0)
                    firstClick = g.host.now;
                inner();
            };
        }
        const int64_t start = g.host.now;
        autoplay::PlayOptions opt = autoplay::HumanPace(c.strategy);
        opt.readingMs = c.readingMs;
        opt.limitMs = 9000;
        const autoplay::PlayResult r = autoplay::Play(g.form, g.app, g.host, opt);
        if (c.firstClickNotBefore < 0) {
            EXPECT_EQ(r.outcome, autoplay::Outcome::TimedOut) << autoplay::OutcomeName(r.outcome);
            EXPECT_EQ(r.clicks, 0);
            EXPECT_EQ(firstClick, -1);
        } else {
            ASSERT_GE(firstClick, 0);
            EXPECT_GE(firstClick - start, c.firstClickNotBefore);
            EXPECT_LT(firstClick - start, c.firstClickNotBefore + 1500);
        }
    }
}
