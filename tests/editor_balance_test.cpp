// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's balance line: a run of games in a worker thread, its figures, and the line
// beside the board that follows the level.
#include "app/editor_view.h"
#include "tests/test_support.h"
#include "tools/autoplay/level_balance.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// The builder wins three seeds in four, the clicker one in five.
bool Stub(const std::string &, bool builder, uint64_t seed) {
    return builder ? seed % 4 != 0 : seed % 5 == 0;
}

} // namespace

TEST(EditorBalance, CountsEachPlayersWinsOverTheSeeds) {
    BalanceRun run(Stub);
    run.start("a level", 200);
    run.wait();
    const BalanceFigures f = run.figures();
    EXPECT_TRUE(f.done);
    EXPECT_EQ(f.games, 200);
    EXPECT_EQ(f.builderWins, 150);
    EXPECT_EQ(f.clickerWins, 40);
    EXPECT_EQ(BalanceLine(f, 200),
              "Balance over 200 seeds: builder wins about 75 %, clicker about 20 %");
    // Rounded to the nearest whole per cent.
    EXPECT_EQ((BalanceFigures{3, 2, 1, true}).builderPercent(), 67);
    EXPECT_EQ((BalanceFigures{3, 2, 1, true}).clickerPercent(), 33);
}

TEST(EditorBalance, ANewTextStopsTheRunBefore) {
    std::atomic<int> played{0};
    BalanceRun run([&played](const std::string &text, bool, uint64_t) {
        ++played;
        return text == "second";
    });
    run.start("first", 100000);
    run.start("second", 10);
    run.wait();
    EXPECT_EQ(run.text(), "second");
    const BalanceFigures f = run.figures();
    EXPECT_TRUE(f.done);
    EXPECT_EQ(f.games, 10);
    EXPECT_EQ(f.builderWins, 10); // no game of the first text counted
    EXPECT_LT(played.load(), 2 * 100000);
}

TEST(EditorBalance, TheLineBesideTheBoardFollowsThePlayableLevel) {
    test::Game g;
    EditorView &e = *g.form.Editor;
    std::atomic<int> games{0};
    e.setBalancePlayer([&games](const std::string &t, bool b, uint64_t s) {
        ++games;
        return Stub(t, b, s);
    });
    g.form.OpenEditor("");
    g.advance(EditorView::kBalancePollMs + 10);
    EXPECT_EQ(e.BalanceLine.Caption.value(), "Balance: shown once the level is playable");
    EXPECT_EQ(games.load(), 0); // nothing played of a level that cannot be played
    g.dir.write("fort.qwe", test::PlayableMap().text("1"));
    g.form.OpenEditor("fort.qwe");
    ASSERT_TRUE(e.check().playable());
    g.advance(EditorView::kBalancePollMs + 10);
    e.balance()->wait();
    g.advance(EditorView::kBalancePollMs + 10);
    EXPECT_EQ(e.BalanceLine.Caption.value(),
              "Balance over 200 seeds: builder wins about 75 %, clicker about 20 %");
    EXPECT_EQ(e.balance()->text(), e.editor.text());
}

TEST(EditorBalance, ThePersonPlayerPlaysTheLevelText) {
    // The fixture's level: the computer has no cannon, so the person builder wins it.
    const std::string text = test::PlayableMap().text("1");
    EXPECT_TRUE(autoplay::PersonWins(text, true, 1));
    // A text that is no level is no game won.
    EXPECT_FALSE(autoplay::PersonWins("1.0\r\n" + text.substr(3), true, 1));
}
