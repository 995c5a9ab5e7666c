// SPDX-License-Identifier: GPL-3.0-or-later
// The board refresh: wall shapes, cannons, craters, first-drawing variants and the counters.
#include "board/refresh.h"
#include "tests/board_fixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace kv;
using test::cellAt;
using test::LevelMap;
using test::setMap;

namespace {

struct Side {
    char wall, industry;
    int sound;
    char anchor, quarter;
    const char *name;
};
const Side kPlayer{'1', '2', 7, 'K', 'k', "player"};
const Side kComputer{'A', 'B', 8, 'P', 'p', "computer"};

// The picture the cell's tile control shows.
PictureRef pic(TMainForm &f, int row, int col) {
    return test::tileAt(f, row, col);
}

// The cell drawn anew at the next refresh, as the game's rules leave a changed cell.
void changeCell(TMainForm &f, int row, int col, char ch) {
    setMap(f, row, col, ch);
    cellAt(f, row, col).Code = CodeMark::Redraw;
    cellAt(f, row, col).Shown = ShownMark::Redraw;
}

} // namespace

TEST(BoardRefresh, WallShapeByItsFourNeighbours) {
    struct Case {
        bool left, right, up, down;
        char letter;
        int picture; // 1..13: wallN / wN
    } cases[] = {
        {false, false, false, false, 'I', 9},
        {true, true, true, true, 'C', 3},
        {false, true, true, false, 'G', 7},
        {true, true, true, false, 'L', 12},
        {false, true, true, true, 'J', 10},
        {false, true, false, true, 'F', 6},
        {true, true, false, true, 'M', 13},
        {true, false, false, true, 'D', 4},
        {true, false, true, true, 'N', 11},
        {true, false, true, false, 'E', 5},
        {false, false, true, true, 'B', 2},
        {true, true, false, false, 'A', 1},
        // Exactly one neighbour: no shape of its own, the lone piece on its first drawing.
        {true, false, false, false, '9', 9},
        {false, true, false, false, '9', 9},
        {false, false, true, false, '9', 9},
        {false, false, false, true, '9', 9},
    };
    for (const Side &side : {kPlayer, kComputer}) {
        const char other = side.wall == '1' ? 'A' : '1';
        for (const Case &c : cases) {
            // Neighbours not in the pattern hold the other side's wall, which never joins.
            LevelMap m;
            m.at(10, 30) = side.wall;
            m.at(10, 29) = c.left ? side.wall : other;
            m.at(10, 31) = c.right ? side.wall : other;
            m.at(9, 30) = c.up ? side.wall : other;
            m.at(11, 30) = c.down ? side.wall : other;
            test::Game g;
            test::startMap(g, m);
            TMainForm &f = g.form;
            Image *player[14] = {nullptr,   &f.wall1,  &f.wall2,  &f.wall3, &f.wall4,
                                 &f.wall5,  &f.wall6,  &f.wall7,  nullptr,  &f.wall9,
                                 &f.wall10, &f.wall11, &f.wall12, &f.wall13};
            Image *computer[14] = {nullptr, &f.w1,   &f.w2, &f.w3,  &f.w4,  &f.w5,  &f.w6,
                                   &f.w7,   nullptr, &f.w9, &f.w10, &f.w11, &f.w12, &f.w13};
            Image *want = (side.wall == '1' ? player : computer)[c.picture];
            const std::string what = std::string(side.name) + " L" + std::to_string(c.left) + "R" +
                                     std::to_string(c.right) + "U" + std::to_string(c.up) + "D" +
                                     std::to_string(c.down);
            EXPECT_EQ(test::shownAt(f, 10, 30), c.letter) << what;
            EXPECT_EQ(test::codeAt(f, 10, 30), side.wall) << what;
            EXPECT_EQ(pic(f, 10, 30), want->Picture) << what;
        }
    }
}

TEST(BoardRefresh, NoWallNeighbourFromOutsideTheMap) {
    // The '1' of the level number above row 1 is no wall; nor is a 51st character of a row.
    LevelMap m;
    m.put(1, 1, "11");
    m.rows[4] = std::string(49, 'X') + "11"; // row 5, 51 characters: column 50 and one more
    test::Game g;
    test::startMap(g, m, 1, "1");
    EXPECT_EQ(test::shownAt(g.form, 1, 1), '9');
    EXPECT_EQ(pic(g.form, 1, 1), g.form.wall9.Picture);
    EXPECT_EQ(test::shownAt(g.form, 5, 50), 'I');
}

TEST(BoardRefresh, WallKeepsItsShapeWhenItLosesNeighboursDownToOne) {
    LevelMap m;
    m.put(10, 9, "111");
    test::Game g;
    test::startMap(g, m);
    TMainForm &f = g.form;
    ASSERT_EQ(test::shownAt(f, 10, 10), 'A');
    ASSERT_EQ(pic(f, 10, 10), f.wall1.Picture);

    // A drawn wall is not drawn again while its shape stays: a picture taken away stays away.
    const TileLook drawn = cellAt(f, 10, 10).Tile;
    cellAt(f, 10, 10).Tile = TileLook::None;
    f.RefreshBoard();
    EXPECT_EQ(cellAt(f, 10, 10).Tile, TileLook::None);
    EXPECT_FALSE(pic(f, 10, 10));
    cellAt(f, 10, 10).Tile = drawn;

    changeCell(f, 10, 11, 'X'); // one neighbour left: no redraw
    f.RefreshBoard();
    EXPECT_EQ(test::shownAt(f, 10, 10), 'A');
    EXPECT_EQ(pic(f, 10, 10), f.wall1.Picture);

    changeCell(f, 10, 9, 'X'); // none left: the lone shape
    f.RefreshBoard();
    EXPECT_EQ(test::shownAt(f, 10, 10), 'I');
    EXPECT_EQ(pic(f, 10, 10), f.wall9.Picture);

    changeCell(f, 9, 10, '1'); // one again: keeps 'I'
    f.RefreshBoard();
    EXPECT_EQ(test::shownAt(f, 10, 10), 'I');

    changeCell(f, 11, 10, '1'); // up and down
    f.RefreshBoard();
    EXPECT_EQ(test::shownAt(f, 10, 10), 'B');
    EXPECT_EQ(pic(f, 10, 10), f.wall2.Picture);
}

TEST(BoardRefresh, CannonRecognisedAtTheSecondRefreshAndDrawnOnce) {
    for (const Side &side : {kPlayer, kComputer}) {
        SCOPED_TRACE(side.name);
        LevelMap m;
        const int col = side.wall == '1' ? 10 : 35;
        m.cannon(5, col, side.wall, side.industry);
        test::Game g;
        test::startMap(g, m);
        TMainForm &f = g.form;
        const bool player = side.wall == '1';
        Label &counter = player ? f.AntalKan1 : f.AntalKan2;
        Image *single = player ? &f.kanon5 : &f.kanon10;
        Image *quarters[4] = {player ? &f.kanon1 : &f.kanon6, player ? &f.kanon2 : &f.kanon7,
                              player ? &f.kanon3 : &f.kanon8, player ? &f.kanon4 : &f.kanon9};
        const int cells[4][2] = {{5, col}, {5, col + 1}, {6, col}, {6, col + 1}};

        // The level start's refresh draws the single tiles only.
        EXPECT_EQ(counter.Caption, "0");
        EXPECT_EQ(f.GaugeIndustry.Progress(), 0);
        for (const auto &rc : cells) {
            EXPECT_EQ(pic(f, rc[0], rc[1]), single->Picture);
            EXPECT_EQ(test::shownAt(f, rc[0], rc[1]), '2');
        }
        EXPECT_EQ(f.DGCAudio1.state(side.sound), VoiceState::Stopped);

        f.RefreshBoard();
        EXPECT_EQ(counter.Caption, "1");
        EXPECT_EQ(f.GaugeIndustry.Progress(), player ? 1 : 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pic(f, cells[i][0], cells[i][1]), quarters[i]->Picture) << i;
        EXPECT_EQ(test::shownAt(f, 5, col), side.anchor);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(test::shownAt(f, cells[i][0], cells[i][1]), side.quarter) << i;
        EXPECT_EQ(f.DGCAudio1.state(side.sound), VoiceState::Once);

        // Drawn once: no sound and no picture again while it stands.
        f.DGCAudio1.StopSound(side.sound);
        cellAt(f, 6, col + 1).Tile = TileLook::None;
        f.RefreshBoard();
        f.RefreshBoard();
        EXPECT_EQ(counter.Caption, "1");
        EXPECT_EQ(f.DGCAudio1.state(side.sound), VoiceState::Stopped);
        EXPECT_EQ(cellAt(f, 6, col + 1).Tile, TileLook::None);
        EXPECT_FALSE(pic(f, 6, col + 1));
    }
}

TEST(BoardRefresh, RingWithOneGapIsNoCannon) {
    // The twelve ring cells around a block at rows 10-11, columns 10-11.
    const int ring[12][2] = {{9, 9},  {9, 10},  {9, 11}, {9, 12},  {10, 9},  {10, 12},
                             {11, 9}, {11, 12}, {12, 9}, {12, 10}, {12, 11}, {12, 12}};
    for (int gap = -1; gap < 12; ++gap) {
        LevelMap m;
        m.cannon(10, 10);
        if (gap >= 0)
            m.at(ring[gap][0], ring[gap][1]) = 'X';
        test::Game g;
        test::startMap(g, m);
        g.form.RefreshBoard();
        g.form.RefreshBoard();
        EXPECT_EQ(g.form.AntalKan1.Caption, gap < 0 ? "1" : "0") << "gap " << gap;
        if (gap < 0)
            continue;
        for (int r = 10; r <= 11; ++r)
            for (int c = 10; c <= 11; ++c) {
                EXPECT_EQ(test::shownAt(g.form, r, c), '2') << "gap " << gap;
                EXPECT_EQ(pic(g.form, r, c), g.form.kanon5.Picture) << "gap " << gap;
            }
        EXPECT_EQ(g.form.DGCAudio1.state(7), VoiceState::Stopped) << "gap " << gap;
    }
}

TEST(BoardRefresh, BlockAtTheMapsEdgeNeverBecomesACannon) {
    // Lines 0 and 31 of the map text and the 51st character of a row are no map cells, even
    // when they hold the walls a ring would need.
    struct Case {
        const char *name;
        int row, col; // the block's top-left cell
        bool counts;
    } cases[] = {
        {"corner ring touching row 1 and column 1", 2, 2, true},
        {"top row, level number above", 1, 3, false},
        {"bottom row, line 31 below", 29, 10, false},
        {"column 49, 51st characters to the right", 10, 49, false},
    };
    for (const Case &c : cases) {
        LevelMap m;
        for (int r = 1; r <= 30; ++r)
            m.rows[static_cast<size_t>(r - 1)] += "1"; // 51st character
        // Draw the ring cells that lie on the map; a ring row above row 1 or below row 30 is
        // supplied by line 0 or line 31 (all '1').
        for (int r = c.row - 1; r <= c.row + 2; ++r)
            for (int col = c.col - 1; col <= c.col + 2; ++col) {
                if (r < 1 || r > 30 || col > 50)
                    continue;
                const bool inner = r >= c.row && r <= c.row + 1 && col >= c.col && col <= c.col + 1;
                m.at(r, col) = inner ? '2' : '1';
            }
        test::Game g;
        std::string text = test::levelText("1111111111", m.rows) + std::string(51, '1') + "\r\n";
        g.dir.write("b1.qwe", text);
        g.form.StartLevel(1);
        ASSERT_TRUE(g.host.messages.empty()) << c.name;
        g.form.RefreshBoard();
        g.form.RefreshBoard();
        EXPECT_EQ(g.form.AntalKan1.Caption, c.counts ? "1" : "0") << c.name;
        EXPECT_EQ(test::shownAt(g.form, c.row, c.col), c.counts ? 'K' : '2') << c.name;
    }
}

TEST(BoardRefresh, DestroyedAnchorLosesTheCannonUntilIndustryIsBuiltAgain) {
    LevelMap m;
    m.cannon(5, 5);
    test::Game g;
    test::startMap(g, m);
    TMainForm &f = g.form;
    f.RefreshBoard();
    ASSERT_EQ(f.AntalKan1.Caption, "1");

    // Breaking the ring of a recognised cannon does not remove it.
    changeCell(f, 4, 4, 'X');
    f.RefreshBoard();
    EXPECT_EQ(f.AntalKan1.Caption, "1");
    changeCell(f, 4, 4, '1');
    f.RefreshBoard();

    // A shot on the anchor: a crater; the other quarters keep their pictures and are not counted.
    setMap(f, 5, 5, 'X');
    cellAt(f, 5, 5).Code = CodeMark::Crater;
    cellAt(f, 5, 5).Shown = ShownMark::Redraw;
    f.RefreshBoard();
    EXPECT_EQ(f.AntalKan1.Caption, "0");
    EXPECT_EQ(f.GaugeIndustry.Progress(), 0);
    EXPECT_EQ(pic(f, 5, 6), f.kanon2.Picture);
    EXPECT_EQ(pic(f, 6, 5), f.kanon3.Picture);
    EXPECT_EQ(pic(f, 6, 6), f.kanon4.Picture);
    for (const auto &rc : {std::pair{5, 6}, {6, 5}, {6, 6}})
        EXPECT_EQ(test::shownAt(f, rc.first, rc.second), 'k');

    // Industry built on the anchor again (the tool writes the code at once): two refreshes.
    f.DGCAudio1.StopSound(7);
    setMap(f, 5, 5, '2');
    cellAt(f, 5, 5).Code = CodeMark::PlayerIndustry;
    cellAt(f, 5, 5).Shown = ShownMark::Redraw;
    f.RefreshBoard();
    EXPECT_EQ(f.AntalKan1.Caption, "0");
    EXPECT_EQ(pic(f, 5, 5), f.kanon5.Picture);
    EXPECT_EQ(f.DGCAudio1.state(7), VoiceState::Stopped);
    f.RefreshBoard();
    EXPECT_EQ(f.AntalKan1.Caption, "1");
    EXPECT_EQ(pic(f, 5, 5), f.kanon1.Picture);
    EXPECT_EQ(pic(f, 5, 6), f.kanon2.Picture);
    EXPECT_EQ(f.DGCAudio1.state(7), VoiceState::Once);
}

TEST(BoardRefresh, ComputerIndustryInAPlayersRingIsMarkedButNeverCounted) {
    LevelMap m;
    m.cannon(10, 30, '1', 'B');
    test::Game g;
    test::startMap(g, m);
    g.form.RefreshBoard();
    g.form.RefreshBoard();
    EXPECT_EQ(test::shownAt(g.form, 10, 30), 'K');
    EXPECT_EQ(g.form.AntalKan1.Caption, "0");
    EXPECT_EQ(g.form.AntalKan2.Caption, "0");
    EXPECT_EQ(pic(g.form, 10, 30), g.form.kanon10.Picture);
    EXPECT_EQ(g.form.DGCAudio1.state(7), VoiceState::Stopped);
}

TEST(BoardRefresh, CraterFlickersAndClosesByChance) {
    test::Game g;
    test::startMap(g, LevelMap{});
    TMainForm &f = g.form;
    std::vector<int> requests;
    f.Model.rng.requests = &requests;

    // Only a draw of 1 from Random(5) closes the crater (tried last).
    for (int close : {0, 2, 3, 4, 1}) {
        TBoardCell &cell = cellAt(f, 8, 20);
        cell.Code = CodeMark::Crater;
        cell.Shown = ShownMark::Redraw;
        requests.clear();
        f.Model.rng.script = {close % 2, close};
        f.RefreshBoard();
        EXPECT_EQ(requests, (std::vector<int>{2, 5})) << close;
        EXPECT_EQ(pic(f, 8, 20), (close % 2 == 0 ? f.hole1 : f.hole2).Picture) << close;
        EXPECT_EQ(cell.Code, close == 1 ? CodeMark::CraterClosed : CodeMark::Crater) << close;
    }

    // The closed crater is cleared by the next refresh, with no tree and no draw.
    requests.clear();
    f.RefreshBoard();
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(pic(f, 8, 20));
    EXPECT_EQ(test::codeAt(f, 8, 20), 'X');
    f.RefreshBoard();
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(pic(f, 8, 20));
    f.Model.rng.requests = nullptr;
}

TEST(BoardRefresh, FirstDrawingPicksTheVariantByTheDraw) {
    test::Game g;
    test::startMap(g, LevelMap{});
    TMainForm &f = g.form;
    struct Case {
        char ch;
        int n, draw;
        Image *want; // nullptr: no picture
    } cases[] = {
        {'X', 30, 1, &f.tree1}, {'X', 30, 0, nullptr},  {'X', 30, 29, nullptr},
        {'W', 2, 1, &f.water1}, {'W', 2, 0, &f.water2}, {'3', 3, 0, &f.house1},
        {'3', 3, 1, &f.house2}, {'3', 3, 2, &f.house3}, {'C', 3, 0, &f.house4},
        {'C', 3, 1, &f.house5}, {'C', 3, 2, &f.house6},
    };
    std::vector<int> requests;
    f.Model.rng.requests = &requests;
    for (const Case &c : cases) {
        changeCell(f, 12, 30, c.ch);
        cellAt(f, 12, 30).Tile = TileLook::PlayerIndustry; // left over from an earlier level
        requests.clear();
        f.Model.rng.script = {c.draw};
        f.RefreshBoard();
        EXPECT_EQ(requests, std::vector<int>{c.n}) << c.ch << c.draw;
        EXPECT_EQ(pic(f, 12, 30), c.want ? c.want->Picture.value() : nullptr) << c.ch << c.draw;
        EXPECT_EQ(test::codeAt(f, 12, 30), c.ch);
    }
    f.Model.rng.requests = nullptr;
}

TEST(BoardRefresh, HousesCountOnlyOnceDrawn) {
    LevelMap m;
    m.put(5, 5, "3X3");
    m.put(5, 30, "CXC");
    test::Game g;
    test::startMap(g, m);
    TMainForm &f = g.form;
    EXPECT_EQ(f.AntalHus1.Caption, "2");
    EXPECT_EQ(f.AntalHus2.Caption, "2");
    EXPECT_EQ(f.GaugeHouse.Progress(), 2);

    // A '3' written into the map whose marks do not ask for a drawing is neither drawn nor counted.
    setMap(f, 5, 6, '3');
    f.RefreshBoard();
    EXPECT_EQ(f.AntalHus1.Caption, "2");
    EXPECT_EQ(test::codeAt(f, 5, 6), 'X');
    cellAt(f, 5, 6).Code = CodeMark::Redraw;
    f.RefreshBoard();
    EXPECT_EQ(f.AntalHus1.Caption, "3");

    // What counts is the code: a house whose map character is gone still counts until redrawn.
    setMap(f, 5, 30, 'X');
    f.RefreshBoard();
    EXPECT_EQ(f.AntalHus2.Caption, "2");
    cellAt(f, 5, 30).Code = CodeMark::Redraw;
    f.RefreshBoard();
    EXPECT_EQ(f.AntalHus2.Caption, "1");
}

TEST(BoardRefresh, ComputerGoldHouseFollowsTheCodesOnly) {
    struct Case {
        const char *name;
        char map;  // map character at row 3, column 40
        char code; // its code after the level start's refresh, set before the next refresh
        char shown;
        bool expected;
    } cases[] = {
        {"drawn gold house", 'G', 0, 0, true},
        {"'G' in the map, marks not asking for a drawing", 'G', 'X', 'I', false},
        {"code 'G' on ground, as the computer writes it", 'X', 'G', 0, true},
        {"no gold house", 'X', 0, 0, false},
    };
    LevelMap m;
    m.put(20, 10, "PWW"); // drawn like a gold house, but no 'G' code
    m.put(20, 40, "WWW");
    for (const Case &c : cases) {
        test::Game g;
        test::startMap(g, m);
        TMainForm &f = g.form;
        ASSERT_FALSE(f.Model.computerGoldHouse);
        setMap(f, 3, 40, c.map);
        if (c.code) {
            cellAt(f, 3, 40).Code = static_cast<CodeMark>(c.code);
            if (c.shown)
                cellAt(f, 3, 40).Shown = static_cast<ShownMark>(c.shown);
        } else {
            cellAt(f, 3, 40).Code = CodeMark::Redraw;
            cellAt(f, 3, 40).Shown = ShownMark::Redraw;
        }
        f.RefreshBoard();
        EXPECT_EQ(f.Model.computerGoldHouse, c.expected) << c.name;
        f.RefreshBoard(); // recomputed every time, unchanged
        EXPECT_EQ(f.Model.computerGoldHouse, c.expected) << c.name;
    }
}

TEST(BoardRefresh, CountersAndGaugesAreRewrittenEveryTime) {
    // 25 cannons and 45 houses: the labels count them all, the gauges stop at 20 and 40.
    LevelMap m;
    int placed = 0;
    for (int r = 2; r <= 26 && placed < 25; r += 4)
        for (int c = 2; c <= 22 && placed < 25; c += 4, ++placed)
            m.cannon(r, c);
    for (int i = 0; i < 45; ++i)
        m.at(28 + i / 25, 1 + i % 25) = '3';
    test::Game g;
    test::startMap(g, m);
    TMainForm &f = g.form;
    f.RefreshBoard();
    EXPECT_EQ(f.AntalKan1.Caption, "25");
    EXPECT_EQ(f.GaugeIndustry.Progress(), 20);
    EXPECT_EQ(f.AntalHus1.Caption, "45");
    EXPECT_EQ(f.GaugeHouse.Progress(), 40);

    for (Label *l : {&f.AntalKan1, &f.AntalKan2, &f.AntalHus1, &f.AntalHus2})
        l->Caption = "x";
    f.RefreshBoard();
    EXPECT_EQ(f.AntalKan1.Caption, "25");
    EXPECT_EQ(f.AntalKan2.Caption, "0");
    EXPECT_EQ(f.AntalHus1.Caption, "45");
    EXPECT_EQ(f.AntalHus2.Caption, "0");
}

TEST(BoardRefresh, RefreshTimerRunsEveryTwoSeconds) {
    LevelMap m;
    m.cannon(5, 5);
    test::Game g;
    test::startMap(g, m);
    test::onlyRefreshTimer(g.form);
    g.advance(1999);
    EXPECT_EQ(g.form.AntalKan1.Caption, "0");
    g.advance(1);
    EXPECT_EQ(g.form.AntalKan1.Caption, "1");
    EXPECT_EQ(g.form.DGCAudio1.state(7), VoiceState::Once);
}

// The refresh passes by the cells that no rule fits. Held to the plain pass, which tries every
// rule on every cell: on many boards, with marks in any state (also ones no play reaches) and
// map text changed between refreshes, both leave every cell, counter and draw alike.
TEST(BoardRefresh, PassingCellsAtRestMatchesThePlainPass) {
    const std::string mapChars = "XXXXXXXXWWW1111AAAA22BB33CCPGZ"; // Z: no rule knows it
    const std::string marks = "??????"
                              "!!HH9922KPkpXWPG123ABCIJLMNDEF";
    std::mt19937 gen(20261221);
    auto pick = [&gen](const std::string &from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(gen)];
    };
    auto any = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    auto name = [](const Image &c) { return c.Picture ? c.Picture->name : std::string("none"); };
    for (int board = 0; board < 60; ++board) {
        LevelMap m;
        for (std::string &row : m.rows)
            for (char &ch : row)
                ch = pick(mapChars);
        std::vector<CellPlace> anchors; // of rings, some of them whole
        for (int k = any(0, 4); k > 0; --k) {
            anchors.push_back({any(2, 28), any(2, 48)});
            m.cannon(anchors.back().row, anchors.back().col, k % 2 ? '1' : 'A', k % 2 ? '2' : 'B');
        }
        const uint64_t seed = 1000 + static_cast<uint64_t>(board);
        // Each game reads its level from the folder it made, the last one made.
        test::Game plain(true, seed);
        test::startMap(plain, m);
        test::Game passing(true, seed);
        test::startMap(passing, m);
        ASSERT_EQ(plain.form.MemoBana.lines(), passing.form.MemoBana.lines());
        ASSERT_EQ(plain.form.MemoBana.Count(), kRows + 1);
        std::vector<int> plainDraws, passingDraws;
        plain.form.Model.rng.requests = &plainDraws;
        passing.form.Model.rng.requests = &passingDraws;
        for (int round = 0; round < 6; ++round) {
            // The same changes on both games: the marks a level start leaves, or some disorder.
            const bool fresh = round == 0;
            for (int k = fresh ? kCells : any(0, 300); k > 0; --k) {
                const int n = fresh ? k : any(1, kCells);
                const char code = fresh ? '?' : pick(marks), shown = fresh ? '?' : pick(marks);
                for (test::Game *g : {&plain, &passing}) {
                    g->form.Model.board.cell(n).Code = static_cast<CodeMark>(code);
                    g->form.Model.board.cell(n).Shown = static_cast<ShownMark>(shown);
                }
            }
            std::vector<CellPlace> changed(static_cast<size_t>(any(0, 40)));
            for (CellPlace &p : changed)
                p = {any(1, kRows), any(1, kCols)};
            // A ring's industry tile may become an anchor whatever the map holds there.
            for (const CellPlace &a : anchors)
                if (!fresh && any(0, 1) == 1) {
                    changed.push_back(a);
                    for (test::Game *g : {&plain, &passing})
                        cellAt(g->form, a.row, a.col).Shown = ShownMark::IndustryTile;
                }
            for (const CellPlace &p : changed) {
                const char ch = pick(mapChars);
                setMap(plain.form, p.row, p.col, ch);
                setMap(passing.form, p.row, p.col, ch);
            }
            kv::RefreshBoard(plain.form.Model, plain.form, RefreshPass::Plain);
            plain.form.UpdateControls();
            passing.form.RefreshBoard();

            const std::string where =
                "board " + std::to_string(board) + " round " + std::to_string(round);
            for (int n = 1; n <= kCells; ++n) {
                const TBoardCell &a = plain.form.Model.board.cell(n),
                                 &b = passing.form.Model.board.cell(n);
                ASSERT_EQ(a.Code, b.Code) << where << " cell " << n;
                ASSERT_EQ(a.Shown, b.Shown) << where << " cell " << n;
                ASSERT_EQ(a.Tile, b.Tile) << where << " cell " << n;
                ASSERT_EQ(name(plain.form.Tile(n)), name(passing.form.Tile(n)))
                    << where << " cell " << n;
            }
            ASSERT_EQ(plainDraws, passingDraws) << where;
            for (auto label : {&TMainForm::AntalKan1, &TMainForm::AntalKan2, &TMainForm::AntalHus1,
                               &TMainForm::AntalHus2})
                ASSERT_EQ((plain.form.*label).Caption, (passing.form.*label).Caption) << where;
            ASSERT_EQ(plain.form.Model.computerGoldHouse, passing.form.Model.computerGoldHouse)
                << where;
        }
        EXPECT_EQ(plain.form.Model.Random(1000000), passing.form.Model.Random(1000000));
    }
}
