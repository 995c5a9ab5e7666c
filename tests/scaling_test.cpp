// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game lands in a window, how the mouse maps back, and the frame's enlargement.
#include "platform/scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kv;

namespace {

TEST(GameView, LargestFourByThreeAreaOrWholeFactorCentred) {
    struct Case {
        int w, h;
        ScaleMode mode;
        Rect view;
    } cases[] = {
        {1920, 1080, ScaleMode::Fit, {240, 0, 1440, 1080}},
        {1024, 768, ScaleMode::Fit, {0, 0, 1024, 768}},
        {1280, 1024, ScaleMode::Fit, {0, 32, 1280, 960}},
        {2560, 1440, ScaleMode::Fit, {320, 0, 1920, 1440}},
        {800, 600, ScaleMode::Fit, {0, 0, 800, 600}},
        {640, 480, ScaleMode::Fit, {0, 0, 640, 480}}, // smaller than the game: shrunk
        {1366, 768, ScaleMode::Fit, {171, 0, 1024, 768}},
        {1920, 1080, ScaleMode::Integer, {560, 240, 800, 600}},
        {1600, 1200, ScaleMode::Integer, {0, 0, 1600, 1200}},
        {2560, 1440, ScaleMode::Integer, {480, 120, 1600, 1200}},
        {3840, 2160, ScaleMode::Integer, {720, 180, 2400, 1800}},
        {640, 480, ScaleMode::Integer, {-80, -60, 800, 600}}, // cut on every side
        // cut by an odd number of pixels: the half that sticks out is rounded down, not to zero
        {639, 479, ScaleMode::Integer, {-81, -61, 800, 600}},
    };
    for (const Case &c : cases) {
        const Rect v = gameView(c.w, c.h, c.mode);
        EXPECT_EQ(v, c.view) << c.w << "x" << c.h << " "
                             << (c.mode == ScaleMode::Fit ? "fit" : "integer") << ": " << v.x << ","
                             << v.y << " " << v.w << "x" << v.h;
    }
}

TEST(DisplayScale, LargestWholeFactorThatFitsTheGame) {
    struct Case {
        int w, h, s;
    } cases[] = {{640, 480, 1},   {800, 600, 1},   {1024, 768, 1},  {1599, 1200, 1},
                 {1600, 1199, 1}, {1600, 1200, 2}, {2560, 1440, 2}, {3840, 2160, 3},
                 {3200, 2400, 4}, {0, 0, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(displayScale(c.w, c.h), c.s) << c.w << "x" << c.h;
}

// Every window pixel of a row and a column across the view (and one beyond each side) maps to
// the game pixel whose area on screen holds the window pixel's centre: a click lands on what is
// drawn under the pointer.
TEST(WindowToGame, ThePixelUnderThePointerAtEveryScale) {
    for (const Rect view :
         {gameView(1920, 1080, ScaleMode::Fit), gameView(1280, 1024, ScaleMode::Fit),
          gameView(2560, 1440, ScaleMode::Fit), gameView(1366, 768, ScaleMode::Fit),
          gameView(640, 480, ScaleMode::Fit), gameView(1920, 1080, ScaleMode::Integer),
          gameView(3840, 2160, ScaleMode::Integer)}) {
        const double fx = view.w / 800.0, fy = view.h / 600.0;
        for (int wx = view.x - 1; wx <= view.x + view.w; ++wx) {
            int gx = 0, gy = 0;
            windowToGame(view, wx, view.y + view.h / 2, gx, gy);
            const double centre = wx - view.x + 0.5;
            EXPECT_TRUE(gx * fx <= centre && centre < (gx + 1) * fx)
                << view.w << ": x " << wx << " -> " << gx;
            if (wx < view.x) {
                EXPECT_LT(gx, 0);
            }
            if (wx >= view.x + view.w) {
                EXPECT_GE(gx, 800);
            }
        }
        for (int wy = view.y - 1; wy <= view.y + view.h; ++wy) {
            int gx = 0, gy = 0;
            windowToGame(view, view.x, wy, gx, gy);
            const double centre = wy - view.y + 0.5;
            EXPECT_TRUE(gy * fy <= centre && centre < (gy + 1) * fy)
                << view.h << ": y " << wy << " -> " << gy;
            if (wy < view.y) {
                EXPECT_LT(gy, 0);
            }
            if (wy >= view.y + view.h) {
                EXPECT_GE(gy, 600);
            }
        }
    }
}

// A 800 x 600 frame with edges in every direction and colours in every channel.
std::vector<uint32_t> pattern() {
    std::vector<uint32_t> p(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint32_t r = (x * 7 + y * 3) & 0xFF, g = ((x / 3) % 2) * 0xFF,
                           b = (y * 11) & 0xFF, a = ((x ^ y) & 1) ? 0xFF : 0x40;
            p[y * 800 + x] = (r << 24) | (g << 16) | (b << 8) | a;
        }
    return p;
}

int channelDiff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int s = 0; s < 32; s += 8)
        worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return worst;
}

std::vector<uint32_t> scaled(const std::vector<uint32_t> &src, int dw, int dh) {
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh, 0);
    FrameScaler s(800, 600, dw, dh);
    s.scale(src.data(), 800, Rect{0, 0, dw, dh}, out.data(), dw);
    return out;
}

// The table-driven scaler against the definition worked out pixel by pixel, at fractional,
// whole and shrinking scales.
TEST(FrameScaler, MatchesThePlainAreaAverage) {
    const std::vector<uint32_t> src = pattern();
    for (auto [dw, dh] : {std::pair{1440, 1080},
                          {1024, 768},
                          {1280, 960},
                          {1920, 1440},
                          {1600, 1200},
                          {640, 480}}) {
        const std::vector<uint32_t> out = scaled(src, dw, dh);
        int worst = 0, wx = 0, wy = 0;
        for (int y = 0; y < dh; y += 3)
            for (int x = 0; x < dw; ++x) {
                const int d =
                    channelDiff(out[y * dw + x], FrameScaler::referencePixel(src.data(), 800, 800,
                                                                             600, dw, dh, x, y));
                if (d > worst)
                    worst = d, wx = x, wy = y;
            }
        // The fast path rounds down twice where the reference rounds once.
        EXPECT_LE(worst, 2) << dw << "x" << dh << " at " << wx << "," << wy;
    }
}

// Sharp: at a whole factor each game pixel is a block of its own colour; between factors
// columns of red and blue four game pixels wide leave at most one mixed screen pixel at each
// edge, and every other pixel is pure red or pure blue.
TEST(FrameScaler, WholeFactorsCopyBlocksAndEdgesMixAtMostOnePixel) {
    const std::vector<uint32_t> src = pattern();
    const std::vector<uint32_t> twice = scaled(src, 1600, 1200);
    for (int y = 0; y < 1200; y += 7)
        for (int x = 0; x < 1600; ++x)
            ASSERT_EQ(twice[y * 1600 + x], src[(y / 2) * 800 + x / 2]) << x << "," << y;

    constexpr uint32_t red = 0xFF0000FF, blue = 0x0000FFFF;
    std::vector<uint32_t> stripes(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            stripes[y * 800 + x] = (x / 4) % 2 ? red : blue;
    for (int dw : {1440, 1024, 1920}) {
        const int dh = dw * 3 / 4;
        const std::vector<uint32_t> out = scaled(stripes, dw, dh);
        int mixedRun = 0, longest = 0, mixed = 0;
        for (int x = 0; x < dw; ++x) {
            const uint32_t p = out[(dh / 2) * dw + x];
            mixedRun = p == red || p == blue ? 0 : mixedRun + 1;
            longest = std::max(longest, mixedRun);
            mixed += mixedRun > 0;
        }
        EXPECT_LE(longest, 1) << dw;
        EXPECT_LE(mixed, 200) << dw; // 199 edges: no more mixed pixels than edges
        EXPECT_GT(mixed, 0) << dw;   // and at a fractional scale some edges do mix
    }
}

// The scaler's fast paths (pairs of channels in 16-bit lanes, several pixels at once, a plain
// copy at one column a column) give exactly what its tables give one pixel at a time, at sizes
// that leave odd remainders and in parts at odd places, up to the last column.
TEST(FrameScaler, FastPathsGiveExactlyTheTableMix) {
    const std::vector<uint32_t> src = pattern();
    for (auto [dw, dh] : {std::pair{1024, 768},
                          {1366, 1025},
                          {801, 601},
                          {1599, 1199},
                          {800, 600},
                          {800, 900},
                          {1600, 1200},
                          {643, 479}}) {
        FrameScaler s(800, 600, dw, dh);
        for (const Rect part : {Rect{0, 0, dw, dh}, Rect{1, 3, 5, 4}, Rect{dw - 3, dh - 2, 3, 2},
                                Rect{7, 11, dw - 8, 1}}) {
            std::vector<uint32_t> out(static_cast<size_t>(part.w) * part.h);
            s.scale(src.data(), 800, part, out.data(), part.w);
            int bad = 0;
            std::string first;
            for (int y = 0; y < part.h; ++y)
                for (int x = 0; x < part.w; ++x) {
                    const uint32_t want = s.tablePixel(src.data(), 800, part.x + x, part.y + y);
                    if (out[static_cast<size_t>(y) * part.w + x] != want && bad++ == 0)
                        first = std::to_string(part.x + x) + "," + std::to_string(part.y + y);
                }
            EXPECT_EQ(bad, 0) << dw << "x" << dh << ", first at " << first;
        }
    }
}

// Any part scaled alone gives the same pixels as the whole frame: what the dirty parts of a
// frame rely on.
TEST(FrameScaler, APartAloneMatchesTheWhole) {
    const std::vector<uint32_t> src = pattern();
    for (auto [dw, dh] : {std::pair{1440, 1080}, {1280, 960}, {2400, 1800}}) {
        const std::vector<uint32_t> whole = scaled(src, dw, dh);
        FrameScaler s(800, 600, dw, dh);
        for (const Rect part : {Rect{0, 0, 1, 1}, Rect{17, 33, 91, 7}, Rect{dw - 5, dh - 9, 50, 50},
                                Rect{301, 1, 1, dh - 2}}) {
            std::vector<uint32_t> out(whole.size(), 0xDEADBEEF);
            s.scale(src.data(), 800, part, out.data() + part.y * dw + part.x,
                    dw); // cut by the scaler
            const Rect cut = intersect(part, Rect{0, 0, dw, dh});
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x) {
                    const bool inside =
                        x >= cut.x && x < cut.x + cut.w && y >= cut.y && y < cut.y + cut.h;
                    ASSERT_EQ(out[y * dw + x], inside ? whole[y * dw + x] : 0xDEADBEEF)
                        << dw << " part " << part.x << "," << part.y << " at " << x << "," << y;
                }
        }
    }
}

// The screen pixels gameToWindow names for a game rectangle are all those whose colour comes
// from it: a pixel outside them changes with no game pixel of the rectangle.
TEST(GameToWindow, CoversEveryScreenPixelTheGameAreaColours) {
    for (const Rect view :
         {gameView(1920, 1080, ScaleMode::Fit), gameView(1280, 1024, ScaleMode::Fit),
          gameView(640, 480, ScaleMode::Fit), gameView(1920, 1080, ScaleMode::Integer)}) {
        const Rect game{203, 117, 15, 15};
        std::vector<uint32_t> src(800 * 600, 0);
        for (int y = game.y; y < game.y + game.h; ++y)
            for (int x = game.x; x < game.x + game.w; ++x)
                src[y * 800 + x] = 0xFFFFFFFF;
        const std::vector<uint32_t> out = scaled(src, view.w, view.h);
        const Rect r = gameToWindow(view, game);
        for (int y = 0; y < view.h; ++y)
            for (int x = 0; x < view.w; ++x) {
                if (out[y * view.w + x] == 0)
                    continue;
                const int sx = view.x + x, sy = view.y + y;
                ASSERT_TRUE(sx >= r.x && sx < r.x + r.w && sy >= r.y && sy < r.y + r.h)
                    << view.w << ": " << sx << "," << sy;
            }
        // and not much more: one pixel of margin at most on each side
        EXPECT_LE(r.w, static_cast<int>(std::ceil(game.w * view.w / 800.0)) + 2);
    }
}

} // namespace
