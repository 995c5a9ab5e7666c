// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic players of the balance tool, on the headless game.
#include "tests/test_support.h"
#include "tools/autoplay/autoplayer.h"

#include <gtest/gtest.h>

#include <map>

using namespace kv;

namespace {

// A headless game with the shipped level `n` started as the balance table starts it.
struct Shipped {
    Shipped(int n, uint64_t seed, autoplay::LevelStart start) : game(seed) {
        const std::string level = test::shippedLevel(n);
        EXPECT_FALSE(level.empty());
        game.setLevel(n, level);
        autoplay::BeginLevel(game, n, start, seed);
        EXPECT_TRUE(game.failures().empty());
    }
    HeadlessGame game;
};

} // namespace

TEST(AutoPlayer, WinsTheShippedFirstLevelAtTheFastPace) {
    Shipped s(1, 1, autoplay::LevelStart::Fresh);
    const autoplay::PlayResult r = autoplay::Play(s.game);

    EXPECT_EQ(r.outcome, autoplay::Outcome::Won)
        << autoplay::OutcomeName(r.outcome) << " " << r.note;
    EXPECT_LE(r.timeMs, 30 * 60 * 1000);
    // The game itself says so: the level-end panel offers level 2.
    EXPECT_TRUE(s.game.model.panel.shown);
    EXPECT_EQ(s.game.model.panel.text, "Click for level 2");
    EXPECT_EQ(s.game.model.level, 2);
    EXPECT_TRUE(s.game.failures().empty());

    // Every click the player counts is one the game took, no two closer than the pace.
    const auto &in = s.game.inputs();
    ASSERT_EQ(static_cast<int>(in.size()), r.clicks);
    EXPECT_GE(r.shots, 1);
    for (size_t i = 1; i < in.size(); ++i)
        EXPECT_GE(in[i].at - in[i - 1].at, 300) << "clicks " << i - 1 << " and " << i;
}

// The players at a person's pace: one who builds gets through the first level, and one who
// only clicks at the gold house does not get through the fifth, where the clouds hide the gold
// house at the start in most games; in this one its 81 salvos miss until the computer's battery
// breaks the lone cannon's side. The person of the balance table wins level 1 too.
struct HumanGame {
    const char *name;
    int level;
    autoplay::PlayOptions options;
    uint64_t seed;
    autoplay::Outcome outcome;
    const char *panel;
    int64_t pace;
};

class HumanPaced : public ::testing::TestWithParam<HumanGame> {};

TEST_P(HumanPaced, PlaysTheShippedLevelAtAPersonsPace) {
    const HumanGame &p = GetParam();
    Shipped s(p.level, p.seed, autoplay::LevelStart::Campaign);
    autoplay::PlayOptions opt = p.options;
    opt.seed = p.seed;
    const autoplay::PlayResult r = autoplay::Play(s.game, opt);

    EXPECT_EQ(r.outcome, p.outcome) << autoplay::OutcomeName(r.outcome) << " " << r.note;
    EXPECT_TRUE(s.game.model.panel.shown);
    EXPECT_EQ(s.game.model.panel.text, p.panel);
    EXPECT_GE(r.shots, 1);
    const auto &in = s.game.inputs();
    ASSERT_EQ(static_cast<int>(in.size()), r.clicks);
    int toolClicks = 0, ownHalfClicks = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        toolClicks += !in[i].onBoard;
        ownHalfClicks += in[i].onBoard && in[i].markerLeft < 375;
        if (i > 0) {
            EXPECT_GE(in[i].at - in[i - 1].at, p.pace) << "clicks " << i - 1 << " and " << i;
        }
    }
    if (opt.strategy == autoplay::Strategy::Clicker) {
        EXPECT_EQ(toolClicks, 0);
        EXPECT_EQ(r.shots, r.clicks);
    } else {
        EXPECT_GT(toolClicks, 0);
        EXPECT_GT(ownHalfClicks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, HumanPaced,
    ::testing::Values(
        HumanGame{"builderLevel1", 1, autoplay::HumanPace(autoplay::Strategy::Builder), 1,
                  autoplay::Outcome::Won, "Click for level 2", 600},
        HumanGame{"clickerLevel5", 5, autoplay::HumanPace(autoplay::Strategy::Clicker), 1,
                  autoplay::Outcome::Lost, "Game Over", 600},
        HumanGame{"personClickerLevel5", 5, autoplay::PersonPace(autoplay::Strategy::Clicker), 14,
                  autoplay::Outcome::Lost, "Game Over", 1000},
        HumanGame{"personBuilderLevel1", 1, autoplay::PersonPace(autoplay::Strategy::Builder), 1,
                  autoplay::Outcome::Won, "Click for level 2", 1000}),
    [](const ::testing::TestParamInfo<HumanGame> &i) { return std::string(i.param.name); });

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
            HeadlessGame g(seed);
            g.setLevel(c.level, test::PlayableMap().text(std::to_string(c.level)));
            autoplay::BeginLevel(g, c.level, c.start, seed);
            ASSERT_TRUE(g.model.playing);
            EXPECT_FALSE(g.model.firingWindow);
            // The first firing event and the first tick fall due after the intervals the level
            // start found: nothing before, the firing window open right after.
            const autoplay::ComputerTimers left = autoplay::TimersAfterAWin(seed);
            const int rhythm = c.followsAWin ? left.firingRhythm : 200;
            g.advance(rhythm - 1);
            EXPECT_FALSE(g.model.firingWindow) << "level " << c.level << ", seed " << seed;
            g.advance(1);
            EXPECT_TRUE(g.model.firingWindow) << "level " << c.level << ", seed " << seed;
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

int64_t FirstClick(const HeadlessGame &g, bool boardOnly) {
    for (const HeadlessGame::Input &i : g.inputs())
        if (i.onBoard || !boardOnly)
            return i.at;
    return -1;
}
} // namespace

// A person does not see a gold house under a cloud, so does not fire at it. From level 6 on the
// biggest cloud always covers the middle of the computer's half; at level 2 there are no
// clouds. The computer has no cannon here, so nothing ends the game early.
TEST(HumanPacedPlayer, FiresOnlyAtAGoldHouseInSight) {
    // Row 15, column 35: under the big cloud wherever it drifts.
    const test::LevelMap map = OneCannonAndGoldHouses(35);
    for (const auto &[line0, seen] : {std::pair{"6", false}, std::pair{"2", true}}) {
        for (const auto &[name, options] :
             {std::pair{"human", autoplay::HumanPace(autoplay::Strategy::Clicker)},
              std::pair{"person", autoplay::PersonPace(autoplay::Strategy::Clicker)}}) {
            SCOPED_TRACE(std::string("level ") + line0 + ", " + name);
            HeadlessGame g(3);
            g.setLevel(0, map.text(line0));
            g.startLevel(0);
            ASSERT_TRUE(g.failures().empty());
            autoplay::PlayOptions opt = options;
            opt.limitMs = 12000;
            const autoplay::PlayResult r = autoplay::Play(g, opt);
            if (seen) {
                EXPECT_GT(r.shots, 0);
                // A person first looks at the new board, and then reacts 400 ms late.
                EXPECT_GE(FirstClick(g, true), opt.readingMs + 400);
            } else {
                EXPECT_EQ(r.outcome, autoplay::Outcome::TimedOut)
                    << autoplay::OutcomeName(r.outcome);
                EXPECT_EQ(r.shots, 0);
                EXPECT_TRUE(g.model.clouds[0].shown);
            }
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
        HeadlessGame g(3);
        g.setLevel(0, map.text("2"));
        g.startLevel(0);
        ASSERT_TRUE(g.failures().empty());
        const int64_t start = g.now();
        autoplay::PlayOptions opt = autoplay::HumanPace(c.strategy);
        opt.readingMs = c.readingMs;
        opt.limitMs = 9000;
        const autoplay::PlayResult r = autoplay::Play(g, opt);
        const int64_t firstClick = FirstClick(g, false);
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
