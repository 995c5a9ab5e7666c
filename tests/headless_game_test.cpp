// SPDX-License-Identifier: GPL-3.0-or-later
// The headless game plays the same game as the window: the same seed and the same inputs on the
// board leave the same model, draw for draw.
#include "headless/headless_game.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

struct Input {
    int x, y;
    int waitMs;
};

// Builds on the own half and fires at the computer's, with waits that let the computer play.
std::vector<Input> Inputs() {
    std::vector<Input> in;
    RandomSource pick(7);
    for (int i = 0; i < 120; ++i)
        in.push_back({pick.Random(750), pick.Random(365), 100 + pick.Random(900)});
    return in;
}

std::string Marks(const GameModel &m) {
    std::string s;
    for (const TBoardCell &c : m.board.cells()) {
        s += static_cast<char>(c.Code);
        s += static_cast<char>(c.Shown);
        s += static_cast<char>('a' + static_cast<int>(c.Tile));
    }
    return s;
}

TEST(HeadlessGame, PlaysAsTheWindowDoes) {
    for (int level : {1, 4, 10}) {
        const std::string text = test::shippedLevel(level);
        ASSERT_FALSE(text.empty());
        test::Game g(true, 40 + static_cast<uint64_t>(level));
        g.dir.write("b" + std::to_string(level) + ".qwe", text);
        HeadlessGame h(40 + static_cast<uint64_t>(level));
        h.setLevel(level, text);
        std::vector<int> windowDraws, headlessDraws;
        g.form.Model.rng.requests = &windowDraws;
        h.model.rng.requests = &headlessDraws;

        g.form.StartLevel(level);
        h.startLevel(level);
        const Tool tools[] = {Tool::Wall, Tool::Industry, Tool::House, Tool::Ground};
        int step = 0;
        for (const Input &in : Inputs()) {
            // After the level's end a click would go to the window's panel; the game is over.
            if (!g.form.Model.playing)
                break;
            if (step % 9 == 0) {
                g.form.Model.tool = h.model.tool = tools[(step / 9) % 4];
            }
            ++step;
            g.moveOver(g.form.musyta, in.x, in.y);
            g.clickOn(g.form.musyta, in.x, in.y);
            h.moveMouse(in.x, in.y);
            h.click();
            g.advance(in.waitMs);
            h.advance(in.waitMs);
            ASSERT_EQ(g.form.Model.board.lines(), h.model.board.lines())
                << "level " << level << ", input " << step;
        }
        EXPECT_EQ(Marks(g.form.Model), Marks(h.model)) << "level " << level;
        EXPECT_EQ(windowDraws, headlessDraws) << "level " << level;
        EXPECT_EQ(g.form.Model.counted.playerCannons, h.model.counted.playerCannons);
        EXPECT_EQ(g.form.Model.counted.computerHouses, h.model.counted.computerHouses);
        EXPECT_EQ(g.form.Model.panel.text, h.model.panel.text);
        EXPECT_GT(windowDraws.size(), 1000u) << "the computer played";
        g.form.Model.rng.requests = nullptr;
        h.model.rng.requests = nullptr;
    }
}

TEST(HeadlessGame, ReportsALevelItCannotStart) {
    HeadlessGame h(1);
    h.setLevel(2, "2\r\nXXXX\r\n");
    h.startLevel(3);
    h.startLevel(2);
    ASSERT_EQ(h.failures().size(), 2u);
    EXPECT_EQ(h.failures()[0], "b3.qwe: No such file or directory");
    EXPECT_EQ(h.failures()[1], "b2.qwe: only 1 map rows, not 30");
    EXPECT_FALSE(h.model.playing);
}

} // namespace
