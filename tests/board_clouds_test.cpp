// SPDX-License-Identifier: GPL-3.0-or-later
// The clouds: placement at the level start, which are shown, and how they drift and turn.
#include "tests/board_fixture.h"

#include <gtest/gtest.h>

using namespace kv;
using test::LevelMap;

namespace {

// Index k here and index k in Model.clouds mean the same cloud, which lets the tests compare model
// and control in one loop. The pointers lead into the form and are good only as long as it lives.
std::array<Image *, 4> clouds(TMainForm &f) {
    return {&f.cloud1, &f.cloud2, &f.cloud3, &f.cloud4};
}

} // namespace

TEST(Clouds, PlacementDrawsFourNumbersPerCloudInTurn) {
    struct Case {
        const char *name;
        // Sixteen results, four per cloud in the order right, down, left, top. The left edge is
        // 250 plus the draw and the top is the draw itself: in the second row cloud 2 draws 174
        // and 125 and must lie at 424, 125.
        std::deque<int> script;
        int right[4], down[4], left[4], top[4];
    } cases[] = {
        {"smallest draws",
         {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0},
         {0, 1, 0, 1},
         {0, 0, 1, 1},
         {250, 250, 250, 250},
         {0, 0, 0, 0}},
        {"largest draws",
         {1, 1, 49, 34, 0, 1, 174, 125, 1, 0, 268, 194, 0, 0, 338, 245},
         {1, 0, 1, 0},
         {1, 1, 0, 0},
         {299, 424, 518, 588},
         {34, 125, 194, 245}},
    };
    for (const Case &c : cases) {
        test::Game g;
        TMainForm &f = g.form;
        std::vector<int> requests;
        // Recorder and script have to be in place before startMap, because the clouds are placed
        // during the level start.
        f.Model.rng.requests = &requests;
        f.Model.rng.script = c.script;
        test::startMap(g, LevelMap{}, 6);
        // The game was declared before `requests` and outlives it, so the pointer is taken back
        // before the vector goes.
        f.Model.rng.requests = nullptr;
        // GoRight, GoDown, Left, Top for cloud 1, then cloud 2 ... before any drawing of tiles.
        ASSERT_GE(requests.size(), 16u);
        // Only the first sixteen requests are compared, as more may follow them. Each number is
        // one above the largest result: 50 allows draws up to 49, so cloud 1 starts between 250
        // and 299.
        EXPECT_EQ(std::vector<int>(requests.begin(), requests.begin() + 16),
                  (std::vector<int>{2, 2, 50, 35, 2, 2, 175, 126, 2, 2, 269, 195, 2, 2, 339, 246}));
        for (int k = 0; k < 4; ++k) {
            const Cloud &cl = f.Model.clouds[static_cast<size_t>(k)];
            const Image &img = *clouds(f)[static_cast<size_t>(k)];
            EXPECT_TRUE(cl.placed) << c.name << " cloud " << k + 1;
            EXPECT_EQ(int(cl.goRight), c.right[k]) << c.name << " cloud " << k + 1;
            EXPECT_EQ(int(cl.goDown), c.down[k]) << c.name << " cloud " << k + 1;
            EXPECT_EQ(cl.left, c.left[k]) << c.name << " cloud " << k + 1;
            EXPECT_EQ(cl.top, c.top[k]) << c.name << " cloud " << k + 1;
            // Each cloud's own control is drawn where its cloud lies.
            EXPECT_EQ(img.Left, c.left[k]) << c.name << " cloud " << k + 1;
            EXPECT_EQ(img.Top, c.top[k]) << c.name << " cloud " << k + 1;
        }
    }
}

TEST(Clouds, ShownByLevelNumber) {
    struct Case {
        // The rows follow one rule: cloud k is shown from level 7 - k on. Cloud 4 appears at level
        // 3, cloud 1 at level 6, and level -1 shows none.
        int level;
        bool shown[4];
    } cases[] = {
        // In a row in one game, so that each start must also hide what the one before showed.
        {6, {true, true, true, true}},     {1, {false, false, false, false}},
        {3, {false, false, false, true}},  {5, {false, true, true, true}},
        {2, {false, false, false, false}}, {4, {false, false, true, true}},
        {10, {true, true, true, true}},    {-1, {false, false, false, false}},
    };
    test::Game g;
    TMainForm &f = g.form;
    for (const Case &c : cases) {
        test::startMap(g, LevelMap{}, 1, std::to_string(c.level));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(f.Model.clouds[static_cast<size_t>(k)].shown, c.shown[k])
                << "level " << c.level << " cloud " << k + 1;
            EXPECT_EQ(clouds(f)[static_cast<size_t>(k)]->Visible, c.shown[k])
                << "level " << c.level << " cloud " << k + 1;
        }
    }
    ASSERT_TRUE(g.host.messages.empty());

    // A cloud never takes the mouse: the board's input surface lies above it.
    test::startMap(g, LevelMap{}, 1, "6");
    int lx = 0, ly = 0, ax = 0, ay = 0;
    // The cloud's place is drawn at random, so the point to test is taken from where it lies now.
    // By the limits in the next test cloud 4 is 211 wide and 154 high, so 100, 70 falls near its
    // middle.
    absolutePosition(f.cloud4, ax, ay);
    EXPECT_EQ(hitTest(g.app.form(), ax + 100, ay + 70, lx, ly), &f.musyta);

    // The hidden button's handler hides them all; the timer goes on.
    f.ButtonCloudClick();
    for (Image *cl : clouds(f))
        EXPECT_FALSE(cl->Visible);
    for (const Cloud &cl : f.Model.clouds)
        EXPECT_FALSE(cl.shown);
    // Hiding changes what is seen and not the drift, so this timer has to stay on.
    EXPECT_TRUE(f.TimerCloud.Enabled());
}

TEST(Clouds, DriftAndTurnAtTheirLimits) {
    struct Case {
        // A move adds 10 k across and 7 k down, and the limits are tested on the new place. Cloud
        // 2 going left from 244 reaches 224, below 375 - 150 = 225, and turns right; from 245 it
        // reaches 225 and goes on. The place is not pulled back to the limit, only the direction
        // changes.
        int k, left, top, right, down; // before the move
        int newLeft, newTop, newRight, newDown;
    } cases[] = {
        // Left limit (musyta.Width / 2 - 75 k) and right limit (Left + width > 750).
        {2, 245, 50, 0, 1, 225, 64, 0, 1},
        {2, 244, 50, 0, 1, 224, 64, 1, 1},
        {2, 355, 50, 1, 1, 375, 64, 1, 1},
        {2, 356, 50, 1, 1, 376, 64, 0, 1},
        {3, 180, 50, 0, 1, 150, 71, 0, 1},
        {3, 179, 50, 0, 1, 149, 71, 1, 1},
        {3, 439, 50, 1, 1, 469, 71, 1, 1},
        {3, 440, 50, 1, 1, 470, 71, 0, 1},
        {4, 115, 50, 0, 1, 75, 78, 0, 1},
        {4, 114, 50, 0, 1, 74, 78, 1, 1},
        {4, 499, 50, 1, 1, 539, 78, 1, 1},
        {4, 500, 50, 1, 1, 540, 78, 0, 1},
        // Cloud 1: below its left limit and beyond its right one at once, the right one wins.
        {1, 261, 0, 0, 1, 251, 7, 0, 0},
        {1, 260, 0, 0, 0, 250, -7, 1, 1},
        // Top limit (below 0) and bottom limit (Top + height > 365).
        {2, 300, 14, 1, 0, 320, 0, 1, 0},
        {2, 300, 13, 1, 0, 320, -1, 1, 1},
        {2, 300, 77, 1, 1, 320, 91, 1, 1},
        {2, 300, 78, 1, 1, 320, 92, 1, 0},
        {3, 300, 139, 1, 1, 330, 160, 1, 1},
        {3, 300, 140, 1, 1, 330, 161, 1, 0},
        {4, 300, 183, 1, 1, 340, 211, 1, 1},
        {4, 300, 184, 1, 1, 340, 212, 1, 0},
        {1, 250, 6, 1, 0, 260, -1, 0, 1},
    };
    test::Game g;
    TMainForm &f = g.form;
    test::startMap(g, LevelMap{}, 1); // level 1: all hidden, and they move all the same
    for (const Case &c : cases) {
        Cloud &cl = f.Model.clouds[static_cast<size_t>(c.k - 1)];
        const Image &img = *clouds(f)[static_cast<size_t>(c.k - 1)];
        // Each row sets the place and both directions afresh, so the rows do not depend on each
        // other or on the drawn start.
        cl.left = c.left;
        cl.top = c.top;
        cl.goRight = c.right != 0;
        cl.goDown = c.down != 0;
        // The handler is called directly: one call is one move, with no clock involved. It moves
        // the other clouds too, which does no harm because a row overwrites its cloud first.
        f.TimerCloudTimer();
        const std::string what = "cloud " + std::to_string(c.k) + " from " +
                                 std::to_string(c.left) + "," + std::to_string(c.top);
        EXPECT_EQ(cl.left, c.newLeft) << what;
        EXPECT_EQ(cl.top, c.newTop) << what;
        EXPECT_EQ(int(cl.goRight), c.newRight) << what;
        EXPECT_EQ(int(cl.goDown), c.newDown) << what;
        // The level number decides what is shown, so moving a hidden cloud must not bring it into
        // view.
        EXPECT_FALSE(cl.shown) << what;
        EXPECT_EQ(img.Left, c.newLeft) << what;
        EXPECT_EQ(img.Top, c.newTop) << what;
        EXPECT_FALSE(img.Visible) << what;
    }
}

TEST(Clouds, FirstMoveTenSecondsAfterTheLevelStart) {
    test::Game g;
    TMainForm &f = g.form;
    test::startMap(g, LevelMap{}, 3);
    // With the computer's two timers off, only the refresh and the clouds' timer act during the
    // ten seconds.
    f.TimerDator.setEnabled(false);
    f.TimerDatorbygger.setEnabled(false);
    // A copy, not a reference: the directions from before the move are needed after it, when the
    // model may already hold turned ones.
    const std::array<Cloud, 4> before = f.Model.clouds;
    int left[4], top[4];
    for (int k = 0; k < 4; ++k) {
        left[k] = clouds(f)[static_cast<size_t>(k)]->Left;
        top[k] = clouds(f)[static_cast<size_t>(k)]->Top;
        EXPECT_EQ(left[k], before[static_cast<size_t>(k)].left) << k;
        EXPECT_EQ(top[k], before[static_cast<size_t>(k)].top) << k;
    }
    // One millisecond short of the interval nothing may have moved; the next one brings the first
    // move.
    g.advance(9999);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f.Model.clouds[static_cast<size_t>(k)].left, left[k]) << k;
        EXPECT_EQ(clouds(f)[static_cast<size_t>(k)]->Left, left[k]) << k;
    }
    g.advance(1);
    for (int k = 0; k < 4; ++k) {
        const Cloud &was = before[static_cast<size_t>(k)];
        const Image &img = *clouds(f)[static_cast<size_t>(k)];
        // The old direction decides, since a cloud moves first and turns afterwards. The third
        // cloud, k = 2, goes 30 across and 21 down or up, even if this move takes it past a limit.
        EXPECT_EQ(img.Left, left[k] + (was.goRight ? 10 : -10) * (k + 1)) << k;
        EXPECT_EQ(img.Top, top[k] + (was.goDown ? 7 : -7) * (k + 1)) << k;
        EXPECT_EQ(f.Model.clouds[static_cast<size_t>(k)].left, img.Left) << k;
        EXPECT_EQ(f.Model.clouds[static_cast<size_t>(k)].top, img.Top) << k;
    }
}
