// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's tick: its next pause, the gauge warning, the number of passes, aiming, the
// shot, the lose test, and what it does to the map text's lines.
#include "tests/opponent_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kv;
using kv::test::BaseMap;
using kv::test::kPlayerAnchor;
using kv::test::LevelMap;

namespace {

constexpr uint32_t kRed = rgba(255, 0, 0);
constexpr uint32_t kGreen = rgba(0, 128, 0);

class Tick : public ::testing::Test, public test::OpponentBoard {
  protected:
    int passesOf() const { return static_cast<int>(std::count(req.begin(), req.end(), kCells)); }
};

TEST_F(Tick, PassCountFollowsTheComputersCannons) {
    start(BaseMap());
    f.Model.firingWindow = false;
    struct Case {
        int cannons, passes;
    } cases[] = {{0, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {19, 5}, {20, 6}, {27, 6}};
    for (const auto &c : cases) {
        f.Model.counted.computerCannons = c.cannons;
        req.clear();
        f.TimerDatorTimer();
        EXPECT_EQ(passesOf(), c.passes) << c.cannons << " cannons";
    }
}

TEST_F(Tick, TwentyOneRealCannonsPlaySixPasses) {
    LevelMap m = BaseMap();
    for (int r = 1; r <= 7; r += 3)
        for (int c = 27; c <= 45; c += 3)
            m.cannon(r + 1, c + 1, 'A', 'B'); // neighbours share their walls
    start(m);
    ASSERT_EQ(f.AntalKan2.Caption, "22");
    f.Model.firingWindow = false;
    f.TimerDatorTimer();
    EXPECT_EQ(passesOf(), 6);
}

TEST_F(Tick, NextPauseIsCountedFromTheTick) {
    start(BaseMap(), "1", 0);
    // The first firing-rhythm event comes at 200 ms, the first tick at 500 ms.
    script({6});
    g.advance(500);
    EXPECT_EQ(req.at(0), 10);
    EXPECT_EQ(f.TimerDator.Interval(), 700);
    EXPECT_EQ(f.TimerDator.deadline(), 1200);
    script({0});
    g.advance(700);
    EXPECT_EQ(f.TimerDator.Interval(), 100);
    EXPECT_EQ(f.TimerDator.deadline(), 1300);
}

TEST_F(Tick, LowGaugesBlinkAndHealthyOnesTurnGreen) {
    start(BaseMap());
    f.Model.firingWindow = false;
    struct Side {
        int progress;
        bool redBefore;
        uint32_t after; // the gauge's colour on the window after the tick
    };
    struct Case {
        Side industry, house;
    } cases[] = {
        {{3, false, kRed}, {3, true, kGreen}},      {{0, false, kRed}, {4, true, kGreen}},
        {{4, false, kGreen}, {0, false, kRed}},     {{4, true, kGreen}, {1, true, kGreen}},
        {{20, false, kGreen}, {39, false, kGreen}},
    };
    for (const auto &c : cases) {
        f.Model.gauges.cannons = c.industry.progress;
        f.Model.gauges.cannonsRed = c.industry.redBefore;
        f.Model.gauges.houses = c.house.progress;
        f.Model.gauges.housesRed = c.house.redBefore;
        f.TimerDatorTimer();
        EXPECT_EQ(f.Model.gauges.cannonsRed, c.industry.after == kRed) << c.industry.progress;
        EXPECT_EQ(f.Model.gauges.housesRed, c.house.after == kRed) << c.house.progress;
        EXPECT_EQ(f.GaugeIndustry.ForeColor, c.industry.after) << c.industry.progress;
        EXPECT_EQ(f.GaugeHouse.ForeColor, c.house.after) << c.house.progress;
    }
}

TEST_F(Tick, NoShotOutsideTheFiringWindowWhileBuildingGoesOn) {
    LevelMap m = BaseMap();
    m.put(10, 30, "A");
    start(m);
    ASSERT_EQ(f.AntalKan2.Caption, "1");
    f.Model.firingWindow = false;
    script({0, 481, 0}); // pause, build cell (10, 31), a wall
    f.TimerDatorTimer();
    ASSERT_GE(req.size(), 3u);
    EXPECT_EQ(requests(0, 3), (std::vector<int>{10, kCells, 2})); // no scan draws
    EXPECT_EQ(map(10, 31), 'A');
    EXPECT_EQ(sounds(), (std::set<int>{12}));
}

TEST_F(Tick, CannonScanTakesAnAnchorWhoseDrawIsOne) {
    start(BaseMap());
    f.Model.firingWindow = true;
    ASSERT_EQ(f.AntalKan1.Caption, "1");
    ASSERT_EQ(f.AntalHus2.Caption, "0");
    // Cell 50's draw is 1 too, but it is no anchor.
    script({0});
    scriptRepeat(0, 49);
    script({1});
    scriptRepeat(0, kPlayerAnchor - 51);
    script({1, 15, 12, 0}); // X - 15, Y + 12: the ring wall at (16, 14); no build
    f.TimerDatorTimer();
    std::vector<int> expected{10};
    expected.insert(expected.end(), kPlayerAnchor, 2);
    expected.insert(expected.end(), {40, 40, kCells});
    EXPECT_EQ(requests(0, expected.size()), expected);
    EXPECT_EQ(map(16, 14), 'X');
    EXPECT_TRUE(cell(16, 14).Tile == TileLook::Hole1 || cell(16, 14).Tile == TileLook::Hole2);
    EXPECT_TRUE(f.Tile(CellNumber(16, 14)).Picture == f.hole1.Picture ||
                f.Tile(CellNumber(16, 14)).Picture == f.hole2.Picture);
    EXPECT_EQ(sounds(), (std::set<int>{10}));
    EXPECT_EQ(f.AntalKan1.Caption, "1") << "a broken ring keeps the cannon";
    EXPECT_FALSE(gameOver());
}

TEST_F(Tick, CannonShotsFallCloserTheMoreHousesTheComputerHas) {
    start(BaseMap());
    f.Model.firingWindow = true;
    struct Case {
        int houses, bound;
    } cases[] = {{0, 40}, {29, 11}, {30, 10}, {31, 10}, {60, 10}};
    for (const auto &c : cases) {
        f.Model.counted.computerHouses = c.houses;
        req.clear();
        script({0});
        scriptCannonScan(kPlayerAnchor);
        script({1, 0, 0}); // X - 1 lands on the ring wall at (15, 14)
        f.TimerDatorTimer();
        EXPECT_EQ(requests(kPlayerAnchor + 1, 2), (std::vector<int>{c.bound, c.bound})) << c.houses;
    }
}

TEST(TickScans, HouseScanTakesTheFirstHouseWhenTheCannonScanPassesAll) {
    struct Case {
        int sx, sy, row, col, sound;
    } cases[] = {
        {4, 20, 10, 4, 10}, // X + 4, Y + 1 (not + 20): the house itself
        {4, 13, 8, 4, 16},  // Y - 13: two rows up, open ground
        {31, 0, 10, 1, 16}, // X - 31 snaps to column 1
    };
    const int house = CellNumber(10, 4);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "s = " << c.sx << ", " << c.sy);
        test::OpponentBoard b;
        LevelMap m = BaseMap();
        b.start(m.put(10, 4, "3").put(10, 6, "3"));
        b.f.Model.firingWindow = true;
        ASSERT_EQ(b.f.AntalHus1.Caption, "4");
        b.script({0});
        b.scriptRepeat(0, kCells - 1); // the cannon scan takes nothing
        b.scriptRepeat(0, house);      // the house scan's own draws, up to the house it takes
        b.script({c.sx, c.sy, 0});
        b.f.TimerDatorTimer();
        std::vector<int> expected{10};
        expected.insert(expected.end(), kCells - 1, 2);
        expected.insert(expected.end(), house, 5);
        expected.insert(expected.end(), {50, 50, kCells});
        EXPECT_EQ(b.requests(0, expected.size()), expected);
        EXPECT_EQ(b.map(c.row, c.col), 'X');
        EXPECT_EQ(b.code(c.row, c.col) == 'H' || b.code(c.row, c.col) == '!', true);
        EXPECT_EQ(b.sounds(), (std::set<int>{c.sound}));
        EXPECT_FALSE(b.gameOver());
    }
}

TEST(TickScans, AnchorsLeftWithoutACountedCannonAreNotTargets) {
    test::OpponentBoard b;
    b.start(BaseMap());
    b.crater(16, 16); // one industry cell of the player's cannon destroyed
    b.f.RefreshBoard();
    ASSERT_EQ(b.f.AntalKan1.Caption, "0");
    ASSERT_EQ(b.f.Model.board.cell(kPlayerAnchor).Shown, ShownMark::PlayerAnchor);
    b.f.Model.firingWindow = true;
    b.req.clear();
    b.f.TimerDatorTimer();
    ASSERT_GT(b.req.size(), static_cast<size_t>(kCells));
    EXPECT_EQ(std::count(b.req.begin() + 1, b.req.begin() + kCells, 1), kCells - 1);
    EXPECT_EQ(b.req[kCells], 3) << "the house scan runs next, drawing 0 to 2 for two houses";
    EXPECT_TRUE(b.gameOver());
}

// Maps with no cannon and no house of the player's, so that both other scans pass every cell,
// drawing Random(1) each, before the wall scan takes the first wall.
TEST(TickScans, WallScanScatterAndWhereTheShotLands) {
    struct Case {
        const char *what;
        std::vector<std::pair<std::pair<int, int>, char>> puts;
        int sx, sy;
        int row, col; // 0: no cell is hit
        char before;
        int sound;
    } cases[] = {
        {"(0, 0) after snapping is no shot", {{{1, 1}, '1'}}, 5, 7, 0, 0, 0, 0},
        {"off the left edge", {{{1, 1}, '1'}}, 29, 0, 0, 0, 0, 0},
        {"a small negative X moves to column 1", {{{3, 1}, '1'}}, 5, 0, 3, 1, '1', 10},
        {"a small negative Y moves to row 1", {{{1, 3}, '1'}}, 0, 7, 1, 3, '1', 10},
        {"below row 30", {{{30, 1}, '1'}}, 0, 48, 0, 0, 0, 0},
        {"water cannot be hit", {{{5, 10}, '1'}, {{5, 11}, 'W'}}, 16, 0, 0, 0, 0, 0},
        {"the computer's own wall", {{{5, 25}, '1'}, {{5, 27}, 'A'}}, 44, 0, 5, 27, 'A', 10},
        {"the computer's own house", {{{5, 25}, '1'}, {{5, 28}, 'C'}}, 48, 0, 5, 28, 'C', 10},
        {"the computer's own gold house", {{{7, 25}, '1'}, {{7, 28}, 'G'}}, 48, 0, 7, 28, 'G', 10},
        {"odd draws pull back", {{{10, 10}, '1'}}, 3, 13, 8, 9, 'X', 16},
        {"even draws push on", {{{10, 10}, '1'}}, 14, 24, 12, 10, 'X', 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::OpponentBoard b;
        LevelMap m;
        m.cannon(2, 45, 'A', 'B');
        for (const auto &[pos, ch] : c.puts)
            m.put(pos.first, pos.second, std::string(1, ch));
        b.start(m);
        b.f.Model.firingWindow = true;
        ASSERT_EQ(b.f.AntalKan2.Caption, "1");
        const std::string before = b.f.MemoBana.text();
        const char was = c.row ? b.map(c.row, c.col) : 0;
        b.script({0});
        b.scriptRepeat(0, 2 * (kCells - 1));
        b.script({c.sx, c.sy, 0});
        b.f.TimerDatorTimer();
        EXPECT_EQ(b.requests(2 * (kCells - 1) + 1, 3), (std::vector<int>{50, 50, kCells}));
        const std::set<int> s = b.sounds();
        if (c.row == 0) {
            EXPECT_EQ(b.f.MemoBana.text(), before);
            EXPECT_FALSE(s.count(10) || s.count(16));
        } else {
            EXPECT_EQ(was, c.before);
            EXPECT_EQ(b.map(c.row, c.col), 'X');
            EXPECT_EQ(b.shown(c.row, c.col), '?');
            EXPECT_TRUE(s.count(c.sound));
            EXPECT_FALSE(s.count(c.sound == 10 ? 16 : 10));
        }
        if (c.before == 'G') {
            EXPECT_FALSE(b.f.Model.computerGoldHouse);
        }
    }
}

TEST(TickScans, ShotOnTheBuildCellIsCarriedOutAndNothingIsBuilt) {
    // The wall scan takes the player's wall and scatters it to the right by s; the build cell is
    // the cell the shot lands on, odd (a single piece) or even (a cannon block).
    struct Case {
        const char *what;
        int wallCol, scatter, targetCol;
    } cases[] = {
        {"odd build cell", 25, 44, 27},
        {"even build cell", 30, 30, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LevelMap m;
        m.cannon(2, 45, 'A', 'B').put(5, c.wallCol, "1").put(5, c.targetCol + 1, "A");
        const int target = CellNumber(5, c.targetCol);
        {
            test::OpponentBoard without; // the same build draw builds when no shot comes
            without.start(m);
            without.script({0, target, 0});
            without.f.TimerDatorTimer();
            ASSERT_EQ(without.map(5, c.targetCol), 'A');
        }
        test::OpponentBoard b;
        b.start(m);
        b.f.Model.firingWindow = true;
        b.script({0});
        b.scriptRepeat(0, 2 * (kCells - 1));
        b.script({c.scatter, 0, target});
        b.f.TimerDatorTimer();
        EXPECT_EQ(b.map(5, c.targetCol), 'X');
        EXPECT_EQ(b.map(6, c.targetCol + 1), 'X'); // no cannon block either
        const std::set<int> s = b.sounds();
        EXPECT_TRUE(s.count(16));
        EXPECT_FALSE(s.count(12) || s.count(13));
    }
}

// Any hit on the player's gold house loses the game, in row 1 and column 1 as well.
TEST(TickScans, HitOnThePlayersGoldHouseEndsTheGameAnywhere) {
    struct Case {
        int goldRow, goldCol, houseRow, houseCol, sx, sy;
    } cases[] = {
        {1, 5, 1, 4, 16, 1}, // Y = -1 snaps to 0
        {5, 1, 5, 2, 15, 0}, // X = 0
        {6, 6, 6, 5, 16, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "gold house at " << c.goldRow << ", " << c.goldCol);
        test::OpponentBoard b;
        LevelMap m;
        m.cannon(15, 15).put(25, 5, "3").cannon(27, 45, 'A', 'B').put(28, 40, "G");
        m.put(c.goldRow, c.goldCol, "P").put(c.houseRow, c.houseCol, "3");
        b.start(m);
        b.f.Model.firingWindow = true;
        b.script({0});
        b.scriptRepeat(0, kCells - 1);
        b.scriptRepeat(0, CellNumber(c.houseRow, c.houseCol));
        b.script({c.sx, c.sy, 0});
        b.f.TimerDatorTimer();
        EXPECT_EQ(b.map(c.goldRow, c.goldCol), 'X');
        EXPECT_EQ(b.map(c.houseRow, c.houseCol), '3');
        EXPECT_EQ(b.f.AntalKan1.Caption, "1");
        EXPECT_EQ(b.f.AntalHus1.Caption, "2");
        EXPECT_TRUE(b.sounds().count(10));
        EXPECT_TRUE(b.gameOver());
    }
}

TEST(TickLoseTest, NoCannonOrNoHouseLosesTheGame) {
    struct Case {
        const char *what;
        bool cannon, house;
        int refreshes;
        bool lost;
    } cases[] = {
        {"cannon and house", true, true, 1, false},
        {"cannon counted by the tick's own refresh", true, true, 0, false},
        {"no house", true, false, 1, true},
        {"no cannon", false, true, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::OpponentBoard b;
        LevelMap m;
        if (c.cannon)
            m.cannon(15, 15);
        if (c.house)
            m.put(25, 5, "3");
        m.put(28, 40, "G");
        b.start(m, "1", c.refreshes);
        b.f.TimerDatorTimer();
        EXPECT_EQ(b.gameOver(), c.lost);
        EXPECT_EQ(b.f.TimerDator.Enabled(), !c.lost);
    }
}

// Without a sound library the tick leaves its sounds out and runs to its end.
TEST(TickWithoutSounds, TheTickRunsToItsEndInSilence) {
    test::OpponentBoard b(false);
    LevelMap m;
    m.put(10, 30, "A"); // no cannon and no house: the lose test ends the game
    b.g.dir.write("b1.qwe", test::levelText("1", m.rows));
    b.f.StartLevel(1);
    ASSERT_TRUE(b.f.TimerDator.Enabled());
    b.f.Model.firingWindow = false;
    b.script({0, CellNumber(10, 31), 0});
    b.f.TimerDatorTimer();
    EXPECT_EQ(b.map(10, 31), 'A'); // the wall piece, built without its sound
    EXPECT_NE(b.code(10, 31), '?') << "the refresh ran";
    EXPECT_TRUE(b.gameOver());
    EXPECT_EQ(b.g.host.messages.size(), 1u); // the start-up's box only
}

TEST(TickLines, LinesOutsideTheBoardGoBackUnchangedButCutTo51) {
    test::OpponentBoard b;
    LevelMap m = BaseMap();
    for (std::string &row : m.rows)
        row += "ABCDE";                 // 55 characters
    m.put(1, 31, "A").put(30, 49, "A"); // lone walls at both edges, where walls grow
    m.put(28, 40, "X");                 // no gold house: a wall grows one
    const std::string longLine(60, 'X'), shortLine = "short";
    b.start(m, "1", 1, {longLine, longLine, shortLine, longLine, longLine});
    ASSERT_EQ(b.f.MemoBana.Count(), 36);
    {
        // Line 0 grows past what the rules read, as a level file's could.
        std::vector<std::string> lines = b.f.Model.board.lines();
        lines[0] = "1" + std::string(59, 'X');
        b.f.Model.board.loadLevel(lines, b.f.Model.board.endsWithBreak());
    }
    b.f.Model.firingWindow = false;
    b.script({0, CellNumber(30, 49)});
    b.f.TimerDatorTimer();
    EXPECT_EQ(b.map(30, 49), 'G');
    EXPECT_EQ(b.map(29, 48), 'A');
    EXPECT_EQ(b.f.MemoBana.Count(), 36);
    EXPECT_EQ(b.f.MemoBana.get(0), "1" + std::string(50, 'X'));
    for (int r = 1; r <= 30; ++r) {
        EXPECT_EQ(b.f.MemoBana.get(r).size(), 51u) << r;
        EXPECT_EQ(b.f.MemoBana.get(r)[50], 'A') << r;
    }
    EXPECT_EQ(b.f.MemoBana.get(31), std::string(51, 'X'));
    EXPECT_EQ(b.f.MemoBana.get(32), std::string(51, 'X'));
    EXPECT_EQ(b.f.MemoBana.get(33), shortLine);
    EXPECT_EQ(b.f.MemoBana.get(34), longLine) << "beyond line 33 the turn reads nothing";
    EXPECT_EQ(b.f.MemoBana.get(35), longLine);

    // The same wall growth in row 1 leaves line 0 alone.
    b.setCell(30, 49, 'A', 'A');
    b.f.Model.computerGoldHouse = false;
    b.script({0, CellNumber(1, 31)});
    b.f.TimerDatorTimer();
    EXPECT_EQ(b.map(1, 31), 'G');
    EXPECT_EQ(b.map(2, 30), 'A');
    EXPECT_EQ(b.f.MemoBana.get(0), "1" + std::string(50, 'X'));
}

TEST(TickLines, MissingLinesStayMissing) {
    test::OpponentBoard b;
    b.start(BaseMap());
    ASSERT_EQ(b.f.MemoBana.Count(), 31);
    b.f.Model.firingWindow = false;
    for (int i = 0; i < 5; ++i)
        b.f.TimerDatorTimer();
    EXPECT_EQ(b.f.MemoBana.Count(), 31);
    EXPECT_EQ(b.f.MemoBana.get(0), "1");
}

} // namespace
