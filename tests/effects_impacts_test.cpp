// SPDX-License-Identifier: GPL-3.0-or-later
// Impacts over the cells that shots land on: which look each shot gets, where it stands in the
// board's stack, how its frames run on their own timer, and that the rules never see it.
#include "opponent/opponent.h"
#include "player/player.h"
#include "tests/board_fixture.h"
#include "tests/opponent_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kv;

namespace {

// What shows on the board: the look and the cell of every impact, in the order they started.
struct Shown {
    std::string look; // the picture name without its frame number
    int row, col;
    bool operator==(const Shown &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Shown &s) {
    return os << s.look << " at " << s.row << "," << s.col;
}

std::vector<Shown> shownImpacts(const ImpactLayer &layer) {
    std::vector<Shown> out;
    for (const ImpactLayer::Slot &s : layer.Slots()) {
        if (!s.View.Visible)
            continue;
        std::string look = s.View.Picture->name;
        look.erase(
            std::find_if(look.begin(), look.end(), [](char c) { return c >= '0' && c <= '9'; }),
            look.end());
        // The picture is centred on the cell's 15 x 12 ground.
        const int cx = s.View.Left + s.View.Width / 2, cy = s.View.Top + s.View.Height / 2;
        out.push_back({look, cy / 12 + 1, cx / 15 + 1});
    }
    return out;
}

// A started level with one counted cannon of the player: a click on column 26 fires two shots
// without spread.
struct PlayerShots : test::Game {
    explicit PlayerShots(const test::LevelMap &map) {
        test::startMap(*this, map, 3);
        form.RefreshBoard();
    }
    void fireAt(int row) {
        moveOver(form.musyta, 375, 12 * (row - 1));
        form.Model.rng.script = std::deque<int>(4, 0);
        clickOn(form.musyta);
        form.Model.rng.script.clear();
    }
};

test::LevelMap withCannon() {
    test::LevelMap m;
    m.cannon(2, 2).at(20, 1) = '3';
    return m;
}

} // namespace

TEST(Impacts, EveryShotOfThePlayerShowsTheLookOfWhatItHit) {
    struct Case {
        char target;
        std::vector<Shown> shown;
    };
    const Case cases[] = {
        {'X', {{"puff", 11, 26}, {"puff", 11, 26}}},
        {'A', {{"blast", 11, 26}, {"puff", 11, 26}}}, // the second shot falls into the crater
        {'C', {{"blast", 11, 26}, {"puff", 11, 26}}},
        {'W', {{"splash", 11, 26}, {"splash", 11, 26}}},
        {'P', {}}, // a shot that does nothing shows nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        test::LevelMap m = withCannon();
        m.at(11, 26) = c.target;
        PlayerShots g{m};
        ASSERT_EQ(g.form.AntalKan1.Caption, "1");
        g.fireAt(11);
        EXPECT_EQ(shownImpacts(g.form.Impacts), c.shown);
        EXPECT_EQ(g.form.Impacts.TimerImpact.Enabled(), !c.shown.empty());
    }
}

TEST(Impacts, EveryShotOfTheComputerShowsTheLookOfWhatItHit) {
    // The cannon scan passes every anchor, the house scan takes the house at (25, 5) and its
    // scatter moves the aim `sx` px across.
    struct Case {
        const char *what;
        char beside;
        int sx;
        std::vector<Shown> shown;
    };
    const Case cases[] = {
        {"a house of the player", 'X', 0, {{"blast", 25, 5}}},
        {"open ground", 'X', 16, {{"puff", 25, 6}}},
        {"water swallows the shot", 'W', 16, {{"splash", 25, 6}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::OpponentBoard b;
        test::LevelMap m = test::BaseMap();
        m.put(25, 6, std::string(1, c.beside));
        b.start(m);
        b.f.Model.firingWindow = true;
        b.script({0});
        b.scriptRepeat(0, kCells - 1);
        b.scriptRepeat(0, CellNumber(25, 5));
        b.script({c.sx, 0, 0});
        b.f.TimerDatorTimer();
        ASSERT_FALSE(b.gameOver());
        EXPECT_EQ(shownImpacts(b.f.Impacts), c.shown);
    }
}

TEST(Impacts, FramesRunOnTheirOwnTimerAndStopWithTheLastOne) {
    PlayerShots g{withCannon()};
    test::onlyRefreshTimer(g.form);
    g.form.Timerrita.setEnabled(false);
    g.fireAt(11);
    std::vector<std::string> frames;
    for (int i = 0; i < 2 * ImpactLayer::kFrames && g.form.Impacts.Showing() > 0; ++i) {
        frames.push_back(g.form.Impacts.Slots()[0].View.Picture->name);
        g.advance(ImpactLayer::kFrameMs);
    }
    EXPECT_EQ(frames,
              (std::vector<std::string>{"puff1", "puff2", "puff3", "puff4", "puff5", "puff6"}));
    EXPECT_EQ(g.form.Impacts.Showing(), 0);
    // With nothing left to show, no timer of the game runs: the idle board draws nothing.
    EXPECT_FALSE(g.form.Impacts.TimerImpact.Enabled());
    EXPECT_EQ(g.app.timers().nextDeadline(), -1);
}

TEST(Impacts, TakeNoDrawsAndChangeNothingTheRulesRead) {
    test::LevelMap m = withCannon();
    m.at(11, 26) = 'A';
    PlayerShots g{m};
    test::onlyRefreshTimer(g.form);
    g.form.Timerrita.setEnabled(false);
    std::vector<int> draws;
    g.form.Model.rng.requests = &draws;
    g.fireAt(11);
    // The marker on column 26 takes no spread; each pass's refresh draws the crater's picture
    // and whether it closes. Nothing else draws.
    EXPECT_EQ(draws, (std::vector<int>{2, 5, 2, 5}));
    ASSERT_GT(g.form.Impacts.Showing(), 0);
    draws.clear();
    const std::string map = g.form.MemoBana.text();
    std::string marks;
    for (const TBoardCell &c : g.form.Model.board.cells())
        marks += {static_cast<char>(c.Code), static_cast<char>(c.Shown)};
    g.advance(10 * ImpactLayer::kFrameMs);
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(g.form.MemoBana.text(), map);
    std::string after;
    for (const TBoardCell &c : g.form.Model.board.cells())
        after += {static_cast<char>(c.Code), static_cast<char>(c.Shown)};
    EXPECT_EQ(after, marks);
    g.form.Model.rng.requests = nullptr;
}

TEST(Impacts, LieOverTheTilesUnderTheRestAndLetTheMousePass) {
    PlayerShots g{withCannon()};
    g.fireAt(11);
    const auto &kids = g.form.Panel1.children();
    auto index = [&](const Control &c) {
        return std::find(kids.begin(), kids.end(), &c) - kids.begin();
    };
    const Image &impact = g.form.Impacts.Slots()[0].View;
    ASSERT_TRUE(impact.Visible);
    EXPECT_GT(index(impact), index(*g.form.Images.back()));
    for (const Control *above : std::initializer_list<const Control *>{
             &g.form.marker, &g.form.cloud1, &g.form.musyta, &g.form.panelq, &g.form.Imagehelp})
        EXPECT_LT(index(impact), index(*above)) << above->Name;
    // Even without the board's input surface and the marker above it, a point on the impact
    // finds what lies beneath it.
    g.form.musyta.Visible = false;
    g.form.marker.Visible = false;
    int ax = 0, ay = 0, lx = 0, ly = 0;
    absolutePosition(impact, ax, ay);
    const Control *hit =
        hitTest(g.app.form(), ax + impact.Width / 2, ay + impact.Height / 2, lx, ly);
    ASSERT_NE(hit, nullptr);
    for (const ImpactLayer::Slot &s : g.form.Impacts.Slots())
        EXPECT_NE(hit, &s.View);
}

TEST(Impacts, StopWithTheLevel) {
    struct Case {
        const char *what;
        void (*end)(PlayerShots &);
    };
    const Case cases[] = {
        {"won", [](PlayerShots &g) { kv::LevelWon(g.form.Model, g.form); }},
        {"lost", [](PlayerShots &g) { kv::GameOver(g.form.Model, g.form); }},
        {"a new level started", [](PlayerShots &g) { g.form.StartLevel(3); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PlayerShots g{withCannon()};
        g.fireAt(11);
        ASSERT_GT(g.form.Impacts.Showing(), 0);
        c.end(g);
        EXPECT_EQ(g.form.Impacts.Showing(), 0);
        EXPECT_FALSE(g.form.Impacts.TimerImpact.Enabled());
    }
}

TEST(Impacts, WithEveryImageBusyTheOneNearestItsEndGivesWay) {
    HeadlessHost host;
    TimerSet timers(host);
    Panel board;
    ImpactLayer layer(timers);
    layer.Place(board);
    auto frameOn = [&] { layer.TimerImpact.OnTimer(); };
    layer.Show(1, 1, ImpactKind::Hit);
    frameOn();
    layer.Show(1, 2, ImpactKind::Hit); // one frame behind the first
    for (int i = 1; i < ImpactLayer::kFrames; ++i)
        frameOn();
    // The first has run its course and freed its image; the second is at its last frame.
    ASSERT_EQ(shownImpacts(layer), (std::vector<Shown>{{"blast", 1, 2}}));
    for (int k = 3; k <= ImpactLayer::kPool + 1; ++k)
        layer.Show(2, k, ImpactKind::Ground);
    ASSERT_EQ(layer.Showing(), ImpactLayer::kPool);
    layer.Show(30, 50, ImpactKind::Splash);
    const std::vector<Shown> shown = shownImpacts(layer);
    EXPECT_EQ(layer.Showing(), ImpactLayer::kPool);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Shown{"blast", 1, 2}), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Shown{"splash", 30, 50}), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), Shown{"puff", 2, 3}), 1);
}
