// SPDX-License-Identifier: GPL-3.0-or-later
// The player's hand: the build tools, the cursor marker and the click on the board, driven
// through the real mouse routing on small started levels with scripted random draws.
#include "tests/board_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace kv;

namespace {

// Sound numbers run from 0 to 16. Both loops below use this bound, so a sound numbered 17 or
// higher would be neither stopped by quiet() nor reported by played().
constexpr int kSounds = 17;

// `count` player's houses, 25 to a row from column 1, starting at `row`.
test::LevelMap &houses(test::LevelMap &m, int count, int row = 20) {
    // Index 24 lands in column 25 of the first row and index 25 in column 1 of the next, so 41
    // houses fill one row and sixteen cells of the row below. Column 26 is not reached.
    for (int i = 0; i < count; ++i)
        m.at(row + i / 25, 1 + i % 25) = '3';
    // Returns the same map, not a copy, so a caller can set more cells on the result or hand it
    // straight to Level.
    return m;
}

// `count` player's cannons packed on the own half, sharing their ring walls.
test::LevelMap &cannons(test::LevelMap &m, int count) {
    // Eight cannons to a row, three cells apart: index 7 is placed at row 2, column 23, and index
    // 8 at row 5, column 2. The columns stay below 26, which keeps them on the own half.
    for (int i = 0; i < count; ++i)
        m.cannon(2 + 3 * (i / 8), 2 + 3 * (i % 8));
    return m;
}

// A started level whose cannons are already counted, with every sound stopped, so that a
// sound found playing afterwards was played by what the test did.
struct Level : test::Game {
    explicit Level(const test::LevelMap &map, const std::string &line0 = "3") {
        const int number = std::stoi(line0);
        test::startMap(*this, map, number, line0);
        form.RefreshBoard(); // the second refresh recognises the cannons
        quiet();
        form.Model.rng.requests = &draws;
    }
    void quiet() {
        for (int k = 0; k < kSounds; ++k)
            form.StopSound(k);
    }
    std::set<int> played() const {
        std::set<int> out;
        for (int k = 0; k < kSounds; ++k)
            if (form.DGCAudio1.state(k) != VoiceState::Stopped)
                out.insert(k);
        return out;
    }
    // Moves the mouse over the board with `script` as the next random draws.
    // Each records its own draws in `draws`.
    void aim(int x, int y, std::deque<int> script = {}) {
        draws.clear();
        form.Model.rng.script = std::move(script);
        moveOver(form.musyta, x, y);
        EXPECT_TRUE(form.Model.rng.script.empty());
    }
    // A click on the board; `script` may hold more draws than the click takes.
    void click(std::deque<int> script = {}) {
        draws.clear();
        form.Model.rng.script = std::move(script);
        clickOn(form.musyta);
        form.Model.rng.script.clear();
    }
    void choose(char tool) {
        Image *const buttons[] = {&form.buttwall, &form.buttindustry, &form.butthouse,
                                  &form.buttground};
        if (tool >= '1' && tool <= '4')
            clickOn(*buttons[tool - '1']);
        quiet();
    }
    char map(int r, int c) const { return Char(form.Model.board.map(r, c)); }
    char code(int r, int c) { return test::codeAt(form, r, c); }
    std::vector<int> draws;
};

// The mouse point at the middle of cell (row, col), in board coordinates.
int xOf(int col) {
    // Cells are 15 px wide and 12 px high, so offsets 7 and 5 lie well inside and the point snaps
    // back to the same cell. Column 10 gives 142, which snaps to 135.
    return TileLeft(col) + 7;
}
int yOf(int row) {
    return TileTop(row) + 5;
}

// Builds the expected draw bounds for a click whose passes all ask for the same thing: {2, 5}
// repeated 11 times makes 22 entries.
std::vector<int> repeat(const std::vector<int> &block, int times) {
    std::vector<int> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

} // namespace

// ---- build tools ----

TEST(PlayerTools, EachButtonSelectsItsToolAndHighlightsOnlyItself) {
    struct Case {
        Image TMainForm::*button;
        char tool;
    };
    const Case cases[] = {{&TMainForm::buttwall, '1'},
                          {&TMainForm::buttindustry, '2'},
                          {&TMainForm::butthouse, '3'},
                          {&TMainForm::buttground, '4'}};
    for (const Case &c : cases) {
        Level g{test::LevelMap{}};
        TMainForm &f = g.form;
        struct Look {
            const Image &button;
            const Image &normal;
            const Image &lit;
            char tool;
        };
        const Look looks[] = {{f.buttwall, f.Imagevagg1, f.Imagevagg2, '1'},
                              {f.buttindustry, f.Imageindustri1, f.ImageIndustri2, '2'},
                              {f.butthouse, f.Imagehus1, f.ImageHus2, '3'},
                              {f.buttground, f.Imagegrund1, f.Imagegrund2, '4'}};
        for (int round = 0; round < 2; ++round) { // a second click keeps the tool chosen
            g.clickOn(f.*c.button);
            EXPECT_EQ(static_cast<char>(f.Model.tool), c.tool);
            for (const Look &l : looks)
                EXPECT_EQ(l.button.Picture, (l.tool == c.tool ? l.lit : l.normal).Picture)
                    << c.tool << l.tool;
            EXPECT_EQ(g.played(), std::set<int>{1}) << c.tool;
            g.quiet();
        }
        f.StartLevel(3); // a new level keeps the choice
        EXPECT_EQ(static_cast<char>(f.Model.tool), c.tool);
        EXPECT_EQ((f.*c.button).Picture, looks[c.tool - '1'].lit.Picture);
    }
}

TEST(PlayerTools, WallIndustryHouseRestartTheClickSoundGroundLetsItPlayOn) {
    struct Case {
        Image TMainForm::*button;
        bool restarts;
    };
    const Case cases[] = {{&TMainForm::buttwall, true},
                          {&TMainForm::buttindustry, true},
                          {&TMainForm::butthouse, true},
                          {&TMainForm::buttground, false}};
    for (const Case &c : cases) {
        Level g{test::LevelMap{}};
        g.clickOn(g.form.buttwall);
        int16_t buf[50] = {};
        g.form.DGCAudio1.mix(buf, 50); // sound 1 is partway through
        const size_t partway = g.form.DGCAudio1.position(1);
        ASSERT_GT(partway, 0u);
        ASSERT_EQ(g.form.DGCAudio1.state(1), VoiceState::Once);
        g.clickOn(g.form.*c.button);
        EXPECT_EQ(g.form.DGCAudio1.state(1), VoiceState::Once);
        EXPECT_EQ(g.form.DGCAudio1.position(1), c.restarts ? 0u : partway)
            << static_cast<char>(g.form.Model.tool);
    }
}

// ---- cursor marker ----

TEST(PlayerMarker, PictureSpreadAndSnapping) {
    // `script` holds the values the draws return and `draws` the bounds they must ask for. `left`
    // and `top` are where the marker ends after spread and snapping.
    struct Case {
        const char *what;
        char tool;
        int houses, x, y;
        std::deque<int> script;
        int left, top;
        Image TMainForm::*picture;
        std::vector<int> draws;
    };
    // Right of x = 375 each axis takes one draw, bounded by 50 minus the houses, or 5 at 41
    // houses. Even values are added and odd ones subtracted, then the point snaps to a cell. Draws
    // 49 and 0 turn (376, 100) into (327, 100), which snaps to (315, 96). Snapping cuts toward
    // zero: 5 - 25 = -20 gives -12, not -24, and 5 - 13 = -8 gives 0.
    const Case cases[] = {
        {"no tool, own half", '0', 0, 100, 50, {}, 90, 48, &TMainForm::mark4, {}},
        {"wall tool", '1', 0, 14, 11, {}, 0, 0, &TMainForm::mark1, {}},
        {"industry tool", '2', 0, 15, 12, {}, 15, 12, &TMainForm::mark2, {}},
        {"house tool", '3', 0, 374, 364, {}, 360, 360, &TMainForm::mark3, {}},
        {"ground tool", '4', 0, 200, 200, {}, 195, 192, &TMainForm::mark4, {}},
        {"x = 375 takes no spread", '1', 0, 375, 100, {}, 375, 96, &TMainForm::mark1, {}},
        {"even draws add", '1', 0, 600, 100, {4, 48}, 600, 144, &TMainForm::mark5, {50, 50}},
        {"odd draw carries it into the own half",
         '1',
         0,
         376,
         100,
         {49, 0},
         315,
         96,
         &TMainForm::mark5,
         {50, 50}},
        {"above the board snaps toward zero",
         '1',
         0,
         600,
         5,
         {0, 25},
         600,
         -12,
         &TMainForm::mark5,
         {50, 50}},
        {"just above the board snaps onto row 1",
         '1',
         0,
         600,
         5,
         {0, 13},
         600,
         0,
         &TMainForm::mark5,
         {50, 50}},
        {"beyond the right and bottom edges",
         '2',
         0,
         740,
         364,
         {48, 0},
         780,
         360,
         &TMainForm::mark5,
         {50, 50}},
        {"10 houses: 40 values", '1', 10, 600, 100, {39, 0}, 555, 96, &TMainForm::mark5, {40, 40}},
        {"40 houses: 10 values", '1', 40, 600, 100, {9, 8}, 585, 108, &TMainForm::mark5, {10, 10}},
        {"41 houses: 5 values, last px of a cell",
         '1',
         41,
         614,
         107,
         {2, 4},
         615,
         108,
         &TMainForm::mark5,
         {5, 5}},
        {"41 houses: first px of a cell",
         '1',
         41,
         600,
         96,
         {3, 1},
         585,
         84,
         &TMainForm::mark5,
         {5, 5}},
    };
    for (const Case &c : cases) {
        // A fresh map for each case, because houses() writes into the one it is given.
        test::LevelMap m;
        Level g{houses(m, c.houses)};
        // The spread depends on the counted houses, so a case whose houses were not recognised
        // stops here instead of failing later with puzzling positions.
        ASSERT_EQ(g.form.AntalHus1.Caption, std::to_string(c.houses));
        g.choose(c.tool);
        g.aim(c.x, c.y, c.script);
        EXPECT_EQ(g.form.marker.Left, c.left) << c.what;
        EXPECT_EQ(g.form.marker.Top, c.top) << c.what;
        EXPECT_EQ(g.form.marker.Picture, (g.form.*c.picture).Picture) << c.what;
        EXPECT_EQ(g.draws, c.draws) << c.what;
    }
}

TEST(PlayerMarker, FollowsTheToolOnlyAtTheNextMoveAndStandsStillWhileTheBoardIsOff) {
    test::Game g;
    g.moveOver(g.form.musyta, 300, 100); // before any level the board ignores the mouse
    // Compared with the marker's position before any move, so a move that got through would show
    // as a snapped coordinate.
    EXPECT_EQ(g.form.marker.Left, -20);

    Level l{test::LevelMap{}};
    l.choose('1');
    l.aim(100, 100);
    EXPECT_EQ(l.form.marker.Picture, l.form.mark1.Picture);
    l.choose('2');
    // The button alone leaves the old picture. The marker takes the new one at the next move, even
    // when that move ends on the same point.
    EXPECT_EQ(l.form.marker.Picture, l.form.mark1.Picture);
    l.aim(100, 100);
    EXPECT_EQ(l.form.marker.Picture, l.form.mark2.Picture);
}

// ---- the click: passes and shots ----

TEST(PlayerClick, OnePassMoreThanTheCannonsAtMostEleven) {
    struct Case {
        int cannons, passes;
    };
    // The passes are the smaller of cannons and 10, plus one, so both 10 and 11 cannons give 11.
    // The last case pins the cap.
    const Case cases[] = {{0, 1}, {1, 2}, {10, 11}, {11, 11}};
    for (const Case &c : cases) {
        test::LevelMap m;
        Level g{cannons(m, c.cannons)};
        ASSERT_EQ(g.form.AntalKan1.Caption, std::to_string(c.cannons));

        // On the own half the Ground tool clears the cell in every pass; each cleared cell
        // gets its one tree draw at the refresh.
        g.choose('4');
        g.aim(xOf(20), yOf(28));
        // Sixty zeros cover the longest click here: eleven passes of four draws take 44. Zero also
        // counts as even, so it adds nothing and the aim stays put.
        g.click(std::deque<int>(60, 0));
        // Counting the refresh draws counts the passes, since the cell looks the same after one
        // clearing as after eleven.
        EXPECT_EQ(g.draws, repeat({30}, c.passes)) << c.cannons;
        EXPECT_EQ(g.played(), std::set<int>{3});
        g.quiet();

        // At the opponent's ground, no spread: each pass aims (two draws), and each shot
        // leaves a crater that the refresh draws (two draws). With no cannon nothing is hit.
        g.aim(xOf(40), yOf(15), {0, 0});
        g.click(std::deque<int>(60, 0));
        if (c.cannons == 0) {
            EXPECT_EQ(g.draws, (std::vector<int>{50, 50}));
            EXPECT_EQ(g.code(15, 40), 'X');
            EXPECT_EQ(g.played(), std::set<int>{});
        } else {
            // The Ground tool is still chosen, yet the click fires, so on this side the tool makes
            // no difference. All shots fall in one cell, so each refresh redraws a single crater
            // and the block stays four draws long.
            EXPECT_EQ(g.draws, repeat({50, 50, 2, 5}, c.passes)) << c.cannons;
            EXPECT_EQ(g.code(15, 40), 'H');
            EXPECT_EQ(g.played(), std::set<int>{15});
        }
    }
}

TEST(PlayerClick, ShotsWanderFromThePreviousAim) {
    test::LevelMap m;
    // Two cannons give three passes, which is why the click script has three rows.
    Level g{cannons(m, 2)};
    g.aim(600, 120, {0, 0});           // cell row 11, column 41
    g.click({16, 0, 0, 0,              // +16 px: column 42; its crater
             30, 13, 0, 0, 0, 0,       // +30 px, -13 px: row 9, column 44; two craters
             1, 0, 0, 0, 0, 0, 0, 0}); // -1 px: column 43; three craters
    // Each refresh redraws every crater made so far, so the {2, 5} pairs grow from one to two to
    // three while the aim takes two draws per pass.
    EXPECT_EQ(g.draws,
              (std::vector<int>{50, 50, 2, 5, 50, 50, 2, 5, 2, 5, 50, 50, 2, 5, 2, 5, 2, 5}));
    // The spread is drawn before the shot, so even the first shot leaves the cell that was aimed
    // at.
    EXPECT_EQ(g.code(11, 41), 'X');
    for (auto [r, c] : {std::pair{11, 42}, {9, 44}, {9, 43}}) {
        EXPECT_EQ(g.code(r, c), 'H') << r << "," << c;
        EXPECT_EQ(g.map(r, c), 'X');
    }
    // Each pass starts from the snapped marker: 600 + 16 = 616 snaps to 615, then 645, then 644
    // snaps to 630. Carrying the unsnapped 616 forward would end on 645 instead.
    EXPECT_EQ(g.form.marker.Left, 630);
    EXPECT_EQ(g.form.marker.Top, 96);
    EXPECT_EQ(g.played(), std::set<int>{15});
}

TEST(PlayerClick, MarkerOnColumn26TakesNoSpreadAndEveryShotHitsThere) {
    test::LevelMap m;
    cannons(m, 10).at(11, 26) = 'A';
    Level g{m};
    // The edge itself is the odd one out: x = 375 takes no spread like the own half, but the click
    // there fires like the opponent's. Later tests use this point to hit a known cell without
    // scripting any aim.
    g.aim(375, 120);
    EXPECT_EQ(g.form.marker.Left, 375);
    g.click(std::deque<int>(22, 0));
    // No aiming draw at all: only the crater's two draws after each of the eleven shots.
    EXPECT_EQ(g.draws, repeat({2, 5}, 11));
    EXPECT_EQ(g.code(11, 26), 'H');
    EXPECT_EQ(g.map(11, 26), 'X');
    EXPECT_EQ(g.form.marker.Left, 375);
    EXPECT_EQ(g.form.marker.Top, 120);
    EXPECT_EQ(g.played(), (std::set<int>{9, 15})); // the wall, then ten shots into its crater
}

TEST(PlayerClick, ShotRulesByTarget) {
    struct Case {
        // `code` is the cell after the refresh and `map` the character in the text. They differ
        // for a crater.
        char target, code, map;
        std::set<int> sounds;
    };
    const Case cases[] = {
        {'W', 'W', 'W', {}}, // water and a 'P' cell take no harm and make no sound
        {'P', 'P', 'P', {}},
        {'A', 'H', 'X', {9, 15}}, // the second shot falls into the first one's crater
        {'C', 'H', 'X', {9, 15}},
        {'X', 'H', 'X', {15}},
    };
    for (const Case &c : cases) {
        test::LevelMap m;
        // One cannon means two passes, so each target is hit twice and the sounds of both shots
        // add up in one set.
        cannons(m, 1).at(11, 26) = c.target;
        Level g{m};
        g.aim(375, 120);
        // Enough for two passes with a crater at two draws each. Targets that leave no crater use
        // none of it, and click() drops the rest.
        g.click(std::deque<int>(4, 0));
        EXPECT_EQ(g.code(11, 26), c.code) << c.target;
        EXPECT_EQ(g.map(11, 26), c.map) << c.target;
        EXPECT_EQ(g.played(), c.sounds) << c.target;
    }
}

TEST(PlayerClick, SpreadIntoTheOwnHalfBuildsThere) {
    test::LevelMap m;
    cannons(m, 1).at(11, 22) = '1';
    // The single house sets the draw bound to 49, and the cannon gives the second pass.
    Level g{houses(m, 1)};
    g.choose('1');
    g.aim(390, 120, {0, 0}); // column 27, row 11
    g.click({47, 0});        // -47 px: column 23, beside the wall; the second pass stays there
    // 390 - 47 = 343 snaps to 330, which is column 23. From there the marker is on the own half,
    // so the second pass asks for no draws and only one pair is recorded.
    EXPECT_EQ(g.draws, (std::vector<int>{49, 49}));
    EXPECT_EQ(g.map(11, 23), '1');
    EXPECT_EQ(g.code(11, 23), '1');
    // The cell first aimed at stays untouched, so the pass acts where the spread ended.
    EXPECT_EQ(g.code(11, 27), 'X');
    EXPECT_EQ(g.played(), std::set<int>{2});
}

TEST(PlayerClick, ShotOutsideTheBoardIsLost) {
    struct Case {
        const char *what;
        int x, y;
        std::deque<int> script;
        int left, top;
    };
    // In the first case aim() leaves the top at 0, then 0 - 25 = -25 snaps to -24 and the second
    // pass keeps it. In the second, 735 + 48 = 783 snaps to 780, three columns past the last. In
    // the third, 360 is already the top of a row 31.
    const Case cases[] = {
        {"above", 600, 5, {0, 25, 0, 0}, 600, -24},
        {"right", 740, 100, {48, 0, 0, 0}, 780, 96},
        {"below the last row", 600, 362, {0, 0, 0, 0}, 600, 360},
    };
    for (const Case &c : cases) {
        test::LevelMap m;
        Level g{cannons(m, 1)};
        g.aim(c.x, c.y, {0, 0});
        const std::string before = g.form.MemoBana.text();
        g.click(c.script);
        EXPECT_EQ(g.form.marker.Left, c.left) << c.what;
        EXPECT_EQ(g.form.marker.Top, c.top) << c.what;
        // Two passes aim twice each, and no {2, 5} pair follows, so no crater was drawn.
        EXPECT_EQ(g.draws, (std::vector<int>{50, 50, 50, 50})) << c.what;
        EXPECT_EQ(g.form.MemoBana.text(), before) << c.what;
        EXPECT_EQ(g.played(), std::set<int>{}) << c.what;
    }
}

// ---- the click: building on the own half ----

TEST(PlayerClick, BuildingAndClearingRules) {
    struct Edit {
        int r, c;
        char ch;
    };
    struct Case {
        const char *what;
        std::string line0;
        int houses;
        std::vector<Edit> edits;
        char tool;
        int r, c;
        char result; // map character and, after the refresh, code of the cell
        std::set<int> sounds;
        // The clicked cell holds a fresh crater: its map open ground, its Code the crater's.
        // Unless the Ground tool fills it, the refresh draws the crater (two draws, scripted 0
        // and 0: it stays open), and its code is expected to stay the crater's.
        bool crater = false;
    };
    const Case cases[] = {
        {"no house: wall beside water", "3", 0, {{10, 9, 'W'}}, '1', 10, 10, '1', {2}},
        {"no house: industry below the gold house", "3", 0, {{9, 10, 'P'}}, '2', 10, 10, '2', {2}},
        {"no house: house above a computer's wall", "3", 0, {{11, 10, 'A'}}, '3', 10, 10, '3', {5}},
        {"houses: wall refused beside a house", "3", 1, {{10, 11, '3'}}, '1', 10, 10, 'X', {5}},
        {"houses: wall above a wall", "3", 1, {{11, 10, '1'}}, '1', 10, 10, '1', {2}},
        {"houses: industry left of a wall", "3", 1, {{10, 11, '1'}}, '2', 10, 10, '2', {2}},
        {"houses: house right of a wall", "3", 1, {{10, 9, '1'}}, '3', 10, 10, '3', {5}},
        {"houses: house refused below water", "3", 1, {{9, 10, 'W'}}, '3', 10, 10, 'X', {5}},
        {"no tool chosen: refused", "3", 0, {{10, 9, 'W'}}, '0', 10, 10, 'X', {5}},
        {"all ground around: nothing, silently", "3", 0, {}, '1', 10, 10, 'X', {}},
        {"row 1 under the level digit 1: a wall", "1", 1, {}, '1', 1, 1, '1', {2}},
        {"row 1 under the level digit 2 with houses", "2", 1, {}, '1', 1, 1, 'X', {5}},
        {"row 1 under the level digit 2, no house", "2", 0, {}, '1', 1, 1, '1', {2}},
        {"row 1 beyond the level number: ground", "2", 0, {}, '1', 1, 3, 'X', {}},
        {"column 1 sees the row above's last cell", "3", 0, {{4, 50, 'A'}}, '1', 5, 1, '1', {2}},
        {"... which is no wall", "3", 1, {{4, 50, 'A'}}, '1', 5, 1, 'X', {5}},
        {"column 25 sees column 26", "3", 0, {{7, 26, 'A'}}, '2', 7, 25, '2', {2}},
        {"row 30 has nothing below: ground", "3", 0, {}, '1', 30, 5, 'X', {}},
        {"ground tool on water", "3", 0, {{10, 10, 'W'}}, '4', 10, 10, 'W', {14}},
        {"wall tool on water", "3", 0, {{10, 10, 'W'}}, '1', 10, 10, 'W', {14}},
        {"no tool on water", "3", 1, {{10, 10, 'W'}}, '0', 10, 10, 'W', {14}},
        {"ground tool on the gold house", "3", 0, {{10, 10, 'P'}}, '4', 10, 10, 'P', {}},
        {"ground tool on ground beside water", "3", 0, {{10, 9, 'W'}}, '4', 10, 10, 'X', {5, 3}},
        {"ground tool on lone ground", "3", 0, {}, '4', 10, 10, 'X', {3}},
        {"ground tool clears a wall", "3", 0, {{10, 10, '1'}}, '4', 10, 10, 'X', {3}},
        {"ground tool clears a house", "3", 1, {{10, 10, '3'}}, '4', 10, 10, 'X', {3}},
        {"fresh crater beside a wall: no wall", "3", 1, {{10, 9, '1'}}, '1', 10, 10, 'X', {}, true},
        {"ground tool fills a fresh crater", "3", 1, {{10, 9, '1'}}, '4', 10, 10, 'X', {3}, true},
    };
    for (const Case &c : cases) {
        test::LevelMap m;
        houses(m, c.houses, 25);
        for (const Edit &e : c.edits)
            m.at(e.r, e.c) = e.ch;
        Level g{m, c.line0};
        if (c.crater) {
            TBoardCell &cell = test::cellAt(g.form, c.r, c.c);
            ASSERT_EQ(cell.Map, MapChar::Ground) << c.what;
            cell.Code = CodeMark::Crater;
            cell.Shown = ShownMark::Redraw;
        }
        g.choose(c.tool);
        g.aim(xOf(c.c), yOf(c.r));
        const bool craterStays = c.crater && c.tool != '4';
        g.click(craterStays ? std::deque<int>{0, 0} : std::deque<int>{});
        EXPECT_EQ(g.map(c.r, c.c), c.result) << c.what;
        EXPECT_EQ(g.code(c.r, c.c), craterStays ? 'H' : c.result) << c.what;
        if (craterStays) {
            EXPECT_EQ(g.draws, (std::vector<int>{2, 5})) << c.what;
        }
        EXPECT_EQ(g.played(), c.sounds) << c.what;
    }
}

TEST(PlayerClick, BuiltHouseCountsAtTheRefreshAndNarrowsTheSpread) {
    test::LevelMap m;
    // With a house already on the map, the new one needs this wall beside it.
    m.at(10, 9) = '1';
    Level g{houses(m, 1, 25)};
    g.choose('3');
    g.aim(xOf(10), yOf(10));
    g.click();
    EXPECT_EQ(g.form.AntalHus1.Caption, "2");
    g.aim(600, 100, {0, 0});
    // Two counted houses lower the bound from 50 to 48, so the house built by the click already
    // affects the next aim.
    EXPECT_EQ(g.draws, (std::vector<int>{48, 48}));
}

// ---- winning ----

TEST(PlayerClick, SeveralHitsOnTheGoldHouseWinOnceAfterTheLastShot) {
    test::LevelMap m;
    cannons(m, 2).at(11, 30) = 'G';
    Level g{m};
    TMainForm &f = g.form;
    ASSERT_TRUE(f.cloud4.Visible); // level 3 has a cloud
    g.aim(xOf(30), yOf(11), {0, 0});
    g.click({0, 0, 0, 0, 30, 0, 0, 0}); // two hits, then a shot two cells to the right
    EXPECT_EQ(g.code(11, 32), 'H');     // the passes went on after the hits
    EXPECT_EQ(g.map(11, 30), 'G');
    EXPECT_EQ(f.Model.level, 4);
    EXPECT_EQ(f.Labelq.Caption, "Click for level 4");
    EXPECT_TRUE(f.panelq.Visible);
    EXPECT_TRUE(f.panelq.Enabled);
    EXPECT_TRUE(f.Labelq.Visible);
    EXPECT_FALSE(f.musyta.Enabled);
    for (const Timer *t : {&f.Timerrita, &f.TimerDator, &f.TimerDatorbygger, &f.TimerCloud})
        EXPECT_FALSE(t->Enabled()) << t->Name;
    for (const Image *c : {&f.cloud1, &f.cloud2, &f.cloud3, &f.cloud4})
        EXPECT_FALSE(c->Visible) << c->Name;
    EXPECT_EQ(f.backleft.Picture, f.left1.Picture);
    EXPECT_EQ(f.backright.Picture, f.right1.Picture);
    EXPECT_EQ(f.backtop.Picture, f.top1.Picture);
    EXPECT_EQ(f.backbottom.Picture, f.bottom1.Picture);
    EXPECT_FALSE(f.imagegrey.Visible);
    EXPECT_EQ(g.played(), (std::set<int>{9, 11, 15}));
    EXPECT_EQ(f.DGCAudio1.state(11), VoiceState::Looping);

    // The board is off now: a further click beside the panel changes nothing.
    const std::string before = f.MemoBana.text();
    g.clickOn(f.musyta, 100, 300);
    EXPECT_EQ(f.MemoBana.text(), before);
    EXPECT_EQ(f.Model.level, 4);
}

TEST(PlayerClick, WinningTheLastLevelsOffersTheNextOrDeclaresTheWinner) {
    struct Case {
        std::string line0;
        const char *caption;
        int level, loop;
        bool covers;
    };
    const Case cases[] = {
        {"9", "Click for level 10", 10, 11, false},
        {"10", "You Won!", 10, 0, true},
        {"12", "You Won!", 12, 0, true},
    };
    for (const Case &c : cases) {
        test::LevelMap m;
        cannons(m, 1).at(11, 26) = 'G';
        Level g{m, c.line0};
        TMainForm &f = g.form;
        g.choose('1');
        g.aim(375, 120);
        g.click();
        EXPECT_EQ(f.Labelq.Caption, c.caption) << c.line0;
        EXPECT_EQ(f.Model.level, c.level) << c.line0;
        EXPECT_EQ(f.DGCAudio1.state(c.loop), VoiceState::Looping) << c.line0;
        for (const Image *grey :
             {&f.imagegrey, &f.Imagegrey2, &f.Imagegrey3, &f.Imagegrey4, &f.Imagegrey5})
            EXPECT_EQ(grey->Visible, c.covers) << c.line0 << grey->Name;
        g.clickOn(f.buttground); // blocked only while the covers are shown
        EXPECT_EQ(static_cast<char>(f.Model.tool), c.covers ? '1' : '4') << c.line0;
    }
}

TEST(PlayerClick, PanelAfterYouWonStartsTheLastLevelAgain) {
    test::LevelMap m;
    cannons(m, 1).at(11, 26) = 'G';
    Level g{m, "10"};
    g.aim(375, 120);
    g.click();
    ASSERT_EQ(g.form.Labelq.Caption, "You Won!");
    g.clickOn(g.form.panelq);
    EXPECT_TRUE(g.form.musyta.Enabled);
    EXPECT_EQ(g.form.Model.level, 10);
    EXPECT_FALSE(g.form.panelq.Visible);
    EXPECT_EQ(g.form.DGCAudio1.state(0), VoiceState::Stopped);
}

// ---- failures ----

TEST(PlayerClick, WithoutASoundLibraryTheClickDoesAllButTheSound) {
    struct Case {
        const char *what;
        char tool;
        int x, y;
        int r, c;
        char target, after;
        bool won;
    };
    const Case cases[] = {
        {"hit on the gold house", '1', 375, 120, 11, 26, 'G', 'G', true},
        {"shot on a computer's wall", '1', 375, 120, 11, 26, 'A', 'X', false},
        {"wall beside water", '1', xOf(10), yOf(10), 10, 10, 'X', '1', false},
    };
    for (const Case &c : cases) {
        test::LevelMap m;
        cannons(m, 1).at(c.r, c.c) = c.target;
        m.at(10, 9) = 'W';
        Level g{m};
        g.choose(c.tool);
        g.aim(c.x, c.y);
        g.form.DGCAudio1.setSoundLibrary(nullptr); // as when none ever loaded
        g.click(std::deque<int>(8, 0));
        EXPECT_TRUE(g.host.messages.empty()) << c.what;
        EXPECT_EQ(g.map(c.r, c.c), c.after) << c.what;
        EXPECT_EQ(g.form.panelq.Visible, c.won) << c.what;
        EXPECT_EQ(g.form.Model.level, c.won ? 4 : 3) << c.what;
    }
}
