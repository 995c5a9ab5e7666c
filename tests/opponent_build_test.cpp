// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's building on its half: single pieces, walls grown around houses, the gold
// house reborn, ready cannon blocks, and the crumbling of industry without cannons.
#include "tests/opponent_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kv;
using kv::test::BaseMap;
using kv::test::LevelMap;

namespace {

using Board = test::OpponentBoard;

// One tick with the firing window closed: its pause, then build cell n, then `more` draws.
void BuildTick(Board &b, int n, std::initializer_list<int> more = {}) {
    b.f.Model.firingWindow = false;
    b.script({0, n});
    b.script(more);
    b.f.TimerDatorTimer();
}

constexpr int kRow = 10, kCol = 31; // an odd build cell in the middle of the computer's half
const int kOdd = CellNumber(kRow, kCol);

TEST(ComputerBuild, TouchTestSeesCratersBesideAsSomethingAndAboveOrBelowAsGround) {
    struct Case {
        const char *what;
        std::function<void(Board &)> setup;
        bool built;
    } cases[] = {
        {"open ground all round", [](Board &) {}, false},
        {"crater to the left", [](Board &b) { b.crater(kRow, kCol - 1); }, true},
        {"crater to the right", [](Board &b) { b.crater(kRow, kCol + 1); }, true},
        {"crater above", [](Board &b) { b.crater(kRow - 1, kCol); }, false},
        {"crater below", [](Board &b) { b.crater(kRow + 1, kCol); }, false},
        {"wall above", [](Board &b) { b.setCell(kRow - 1, kCol, 'A', 'A'); }, true},
        {"house below", [](Board &b) { b.setCell(kRow + 1, kCol, 'C', 'C'); }, true},
        {"water to the right", [](Board &b) { b.setCell(kRow, kCol + 1, 'W', 'W'); }, true},
        {"diagonal wall only", [](Board &b) { b.setCell(kRow - 1, kCol + 1, 'A', 'A'); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Board b;
        b.start(BaseMap());
        c.setup(b);
        BuildTick(b, kOdd, {0});
        EXPECT_EQ(b.map(kRow, kCol), c.built ? 'A' : 'X');
        EXPECT_EQ(b.sounds().count(12), c.built ? 1u : 0u);
    }
}

// Beyond the board the touch test sees open ground: line 0 (the level number) above row 1
// and the missing line 31 below row 30 make no neighbour.
TEST(ComputerBuild, NothingBeyondTheBoardTouchesACell) {
    struct Case {
        int row, col;
        bool wallBeside;
        bool built;
    } cases[] = {
        {1, 31, false, false}, {1, 31, true, true}, {30, 49, false, false}, {30, 49, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.row << ", " << c.col << (c.wallBeside ? " with a wall beside" : ""));
        Board b;
        LevelMap m = BaseMap();
        if (c.wallBeside)
            m.put(c.row, c.col - 1, "A");
        b.start(m, "1");
        BuildTick(b, CellNumber(c.row, c.col), {0});
        EXPECT_EQ(b.map(c.row, c.col), c.built ? 'A' : 'X');
    }
}

TEST(ComputerBuild, SinglePieceIsAHouseOnlyByDrawAndWhileTheComputerHasFewHouses) {
    struct Case {
        int houses, draw;
        char piece;
        int sound;
    } cases[] = {{0, 1, 'C', 13}, {9, 1, 'C', 13}, {10, 1, 'A', 12}, {0, 0, 'A', 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.houses << " houses, draw " << c.draw);
        Board b;
        LevelMap m = BaseMap();
        b.start(m.put(kRow, kCol - 1, "A"));
        b.f.Model.counted.computerHouses = c.houses;
        BuildTick(b, kOdd, {c.draw});
        EXPECT_EQ(b.requests(0, 3), (std::vector<int>{10, kCells, 2}));
        EXPECT_EQ(b.map(kRow, kCol), c.piece);
        EXPECT_EQ(b.code(kRow, kCol), c.piece) << "the pass's refresh has drawn it";
        EXPECT_EQ(b.sounds(), (std::set<int>{c.sound}));
    }
}

TEST(ComputerBuild, NothingIsBuiltOnThePlayersHalfOrOnCellZero) {
    struct Case {
        int n;
    } cases[] = {{0}, {CellNumber(10, 25)}, {CellNumber(10, 26)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        Board b;
        LevelMap m = BaseMap();
        b.start(m.put(10, 24, "1").put(10, 27, "A").put(1, 1, "A"));
        const std::string before = b.f.MemoBana.text();
        BuildTick(b, c.n);
        EXPECT_EQ(b.f.MemoBana.text(), before);
    }
}

// A wall piece beside a house or industry of the computer's, or anywhere while it has no gold
// house, is walled in and becomes a house (or the new gold house).
TEST(ComputerBuild, WallGrowsAroundAHouseOrIndustry) {
    struct Case {
        const char *what;
        int row, col;
        char beside;
        bool grows;
    } cases[] = {
        {"house to the left", kRow, kCol - 1, 'C', true},
        {"industry to the right", kRow, kCol + 1, 'B', true},
        {"house above", kRow - 1, kCol, 'C', true},
        {"industry below", kRow + 1, kCol, 'B', true},
        {"house two cells away", kRow, kCol + 2, 'C', false},
        {"wall beside", kRow, kCol + 1, 'A', false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Board b;
        LevelMap m = BaseMap();
        m.put(kRow, kCol, "A").put(c.row, c.col, std::string(1, c.beside));
        m.put(kRow - 1, kCol + 1, "W"); // a neighbour that is no ground keeps what it holds
        b.start(m);
        ASSERT_TRUE(b.f.Model.computerGoldHouse);
        const std::string before = b.f.MemoBana.text();
        BuildTick(b, kOdd);
        if (!c.grows) {
            EXPECT_EQ(b.f.MemoBana.text(), before);
            continue;
        }
        EXPECT_EQ(b.map(kRow, kCol), 'C');
        EXPECT_EQ(b.code(kRow, kCol), 'C');
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = kRow + dr, col = kCol + dc;
                if (dr == 0 && dc == 0)
                    continue;
                const char expected = (r == c.row && col == c.col) ? c.beside
                                      : (dr == -1 && dc == 1)      ? 'W'
                                                                   : 'A';
                EXPECT_EQ(b.map(r, col), expected) << r << ", " << col;
            }
        EXPECT_TRUE(b.sounds().empty()) << "walling in is silent";
    }
}

TEST(ComputerBuild, GoldHouseIsRebornFromAnyWallWhileThereIsNone) {
    Board b;
    LevelMap m = BaseMap();
    b.start(m.put(28, 40, "X").put(kRow, kCol, "A"));
    ASSERT_FALSE(b.f.Model.computerGoldHouse);
    BuildTick(b, kOdd);
    EXPECT_EQ(b.map(kRow, kCol), 'G');
    EXPECT_EQ(b.map(kRow + 1, kCol), 'A');
    EXPECT_EQ(b.code(kRow, kCol), 'G');
    EXPECT_EQ(b.cell(kRow, kCol).Tile, TileLook::GoldHouse);
    EXPECT_EQ(b.f.Tile(kOdd).Picture, b.f.goldhouse.Picture);
    EXPECT_TRUE(b.f.Model.computerGoldHouse);
    EXPECT_EQ(b.sounds(), (std::set<int>{4}));

    // With the gold house back, a lone wall grows nothing.
    b.setCell(20, 33, 'A', 'A');
    BuildTick(b, CellNumber(20, 33));
    EXPECT_EQ(b.map(20, 33), 'A');
    EXPECT_EQ(b.map(19, 33), 'X');
}

// Rows and columns of the block's top-left cell, the area it checks (the block and the row
// below), and the touch test of the build cell.
TEST(ComputerBuild, CannonBlockPlacement) {
    struct Case {
        const char *what;
        int row, col;
        std::function<void(Board &, int, int)> setup;
        bool placed;
    } cases[] = {
        {"in the middle", 10, 32, {}, true},
        {"column 30 is too far left", 10, 30, {}, false},
        {"column 44 is the last", 10, 44, {}, true},
        {"column 46 is too far right", 10, 46, {}, false},
        {"row 1", 1, 32, {}, true},
        {"row 24 is the last", 24, 32, {}, true},
        {"row 25 is too low", 25, 32, {}, false},
        {"a house in the block", 10, 32,
         [](Board &b, int r, int c) { b.setCell(r + 2, c + 1, 'C', 'C'); }, false},
        {"a house in the row below", 10, 32,
         [](Board &b, int r, int c) { b.setCell(r + 4, c + 3, 'C', 'C'); }, false},
        {"a house just beyond the area", 10, 32,
         [](Board &b, int r, int c) { b.setCell(r + 5, c, 'C', 'C'); }, true},
        {"no touch", 10, 32, [](Board &b, int r, int c) { b.setCell(r, c - 1, 'X', 'X'); }, false},
        {"touch from below", 10, 32,
         [](Board &b, int r, int c) {
             b.setCell(r, c - 1, 'X', 'X');
             b.setCell(r + 1, c, 'W', 'W');
         },
         true},
        {"water, a crater and the gold house are overwritten", 10, 32,
         [](Board &b, int r, int c) {
             b.setCell(r + 1, c + 1, 'W', 'W');
             b.crater(r + 3, c);
             b.setCell(r + 2, c + 3, 'G', 'G');
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Board b;
        LevelMap m = BaseMap();
        m.put(c.row, c.col - 1, "A"); // the touch
        b.start(m);
        if (c.setup)
            c.setup(b, c.row, c.col);
        // The setup changed the board only: the map text shows it after the next handler.
        const std::vector<std::string> before = b.f.Model.board.lines();
        const int kanons = b.f.Model.counted.computerCannons;
        BuildTick(b, CellNumber(c.row, c.col));
        if (!c.placed) {
            EXPECT_EQ(b.f.MemoBana.lines(), before);
            continue;
        }
        const char *block[4] = {"AAAA", "ABBA", "ABBA", "AAAA"};
        for (int dr = 0; dr < 4; ++dr)
            EXPECT_EQ(b.f.MemoBana.get(c.row + dr).substr(static_cast<size_t>(c.col - 1), 4),
                      block[dr]);
        EXPECT_TRUE(b.sounds().empty()) << "the placement is silent";
        EXPECT_EQ(b.cell(c.row + 1, c.col + 1).Tile, TileLook::ComputerIndustry);
        EXPECT_EQ(b.f.Tile(CellNumber(c.row + 1, c.col + 1)).Picture, b.f.kanon10.Picture);
        // The next refresh recognises and counts the new cannon, with its sound.
        b.f.RefreshBoard();
        EXPECT_EQ(b.f.Model.counted.computerCannons, kanons + 1);
        EXPECT_EQ(b.f.AntalKan2.Caption, std::to_string(kanons + 1));
        EXPECT_TRUE(b.sounds().count(8));
    }
}

// Only the three cells of a finished cannon other than its anchor ('p') keep a block away.
TEST(ComputerBuild, FinishedCannonInTheAreaPreventsABlock) {
    struct Case {
        int row, col;
        bool placed;
    } cases[] = {
        {10, 32, false}, // the area's last row reaches the cannon's lower industry cell
        {9, 32, true},   // the area holds only the cannon's anchor, which is 'P'
        {6, 32, true},   // the area ends above the cannon's ring
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << ", " << c.col);
        Board b;
        LevelMap m = BaseMap();
        m.cannon(13, 35, 'A', 'B').put(c.row, c.col - 1, "A");
        b.start(m);
        ASSERT_EQ(b.shown(13, 36), 'p');
        const std::string before = b.f.MemoBana.text();
        BuildTick(b, CellNumber(c.row, c.col));
        EXPECT_EQ(b.f.MemoBana.text() != before, c.placed);
    }
}

TEST(ComputerBuild, IndustryCrumblesOnlyWithoutCannons) {
    LevelMap m = BaseMap();
    m.put(26, 44, "XXXX").put(29, 44, "XXXX"); // the computer's cannon loses its ring
    m.put(10, 30, "BB").put(11, 30, "B");
    // Crumbling does not wait for the firing window (with no cannon there is no shot anyway).
    for (const bool firing : {false, true}) {
        SCOPED_TRACE(firing ? "firing window open" : "firing window closed");
        Board b;
        b.start(m);
        ASSERT_EQ(b.f.AntalKan2.Caption, "0");
        b.f.Model.firingWindow = firing;
        // The pause, no build, then one draw for each industry cell in reading order: the ring's
        // four (27, 45..46), (28, 45..46) come after the three at rows 10 and 11.
        b.script({0, 0, 1, 0, 1, 5, 9, 1, 0});
        b.f.TimerDatorTimer();
        EXPECT_EQ(b.requests(0, 9), (std::vector<int>{10, kCells, 10, 10, 10, 10, 10, 10, 10}));
        EXPECT_EQ(b.map(10, 30), 'X');
        EXPECT_EQ(b.map(10, 31), 'B');
        EXPECT_EQ(b.map(11, 30), 'X');
        EXPECT_EQ(b.map(27, 45), 'B');
        EXPECT_EQ(b.map(27, 46), 'B');
        EXPECT_EQ(b.map(28, 45), 'X');
        EXPECT_EQ(b.map(28, 46), 'B');
        // A crumbled cell is drawn anew: the refresh makes it ground, and its picture is chosen
        // again, so no industry tile is left standing on it.
        for (auto [r, c] : {std::pair{10, 30}, {11, 30}, {28, 45}}) {
            EXPECT_EQ(b.code(r, c), 'X') << r << "," << c;
            EXPECT_EQ(b.shown(r, c), '?') << r << "," << c;
        }
        EXPECT_EQ(b.shown(10, 31), '2');
    }
    {
        Board b;
        b.start(BaseMap().put(10, 30, "BB").put(11, 30, "B"));
        ASSERT_EQ(b.f.AntalKan2.Caption, "1");
        b.f.Model.firingWindow = false;
        b.script({0, 0});
        b.f.TimerDatorTimer();
        EXPECT_EQ(std::count(b.req.begin() + 1, b.req.end(), 10), 0)
            << "no crumbling draw with a cannon";
        EXPECT_EQ(b.map(10, 30), 'B');
        EXPECT_EQ(b.map(11, 30), 'B');
    }
}

} // namespace
