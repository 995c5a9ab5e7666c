// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer: what lands on which pixel, drawn with SDL's software renderer into a surface.
#include "tests/sdl/sdl_fixture.h"
#include "tests/test_support.h"

#include <functional>
#include <string>

using namespace kv;
using test::Canvas;

namespace {

constexpr uint32_t kBlack = rgba(0, 0, 0), kRed = rgba(255, 0, 0), kGreen = rgba(0, 255, 0),
                   kBlue = rgba(0, 0, 255), kWhite = rgba(255, 255, 255), kKey = rgba(1, 2, 3);

PictureRef picture(int w, int h, const std::function<uint32_t(int, int)> &at) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(at(x, y));
    return std::make_shared<const Picture>(w, h, std::move(pixels));
}

std::string hex(uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", c);
    return b;
}

// Only opaque pixels are compared: a translucent one's result depends on what lies beneath.
bool opaque(uint32_t c) {
    return (c & 0xFF) == 0xFF;
}

class Render : public test::SdlTest {};

// ---- the started game, at 1024 x 768 ------------------------------------------------------

class RenderGame : public test::SdlTest {
  protected:
    // The screen rectangle (sx, sy, w, h) shows `expected` on every pixel where that gives an
    // opaque colour.
    static void expectRegion(const Canvas &c, const char *what, int sx, int sy, int w, int h,
                             const std::function<uint32_t(int, int)> &expected) {
        int bad = 0;
        std::string first;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t e = expected(x, y);
                if (!opaque(e))
                    continue;
                const uint32_t got = c.at(sx + x, sy + y);
                if (got != e && bad++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + " is " + hex(got) +
                            ", not " + hex(e);
            }
        EXPECT_EQ(bad, 0) << what << ": " << first;
    }
};

TEST_F(RenderGame, PanelFramesCoverAndTransparentTile) {
    test::Game g;
    TMainForm &f = g.form;
    ASSERT_EQ(f.PanelMain.Left, 112);
    ASSERT_EQ(f.PanelMain.Top, 84);
    // Cell 1's tile: its left half in the colour of its lower-left pixel, which is not painted.
    // The classic start screen, under the title screen's box.
    f.Model.campaign.titleShown = false;
    f.UpdateControls();
    f.Tile(1).Picture = picture(15, 15, [](int x, int) { return x < 7 ? kKey : kBlue; });

    Canvas c(1024, 768);
    c.draw(g.app.form());
    const int ox = 112, oy = 84;

    int outside = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const bool in = x >= ox && x < ox + 800 && y >= oy && y < oy + 600;
            if (!in && c.at(x, y) != kBlack)
                ++outside;
        }
    EXPECT_EQ(outside, 0) << "pixels not black around the panel";

    // The frames: left and right show their 25 x 396 pictures cut to 365 rows; the bottom one
    // lies one row up, so its row 1 is the panel's first (the credits image covers its middle).
    const Picture &left = *f.backleft.Picture;
    const Picture &right = *f.backright.Picture;
    const Picture &bottom = *f.backbottom.Picture;
    expectRegion(c, "left frame", ox, oy + 140, 25, 365,
                 [&](int x, int y) { return left.at(x, y); });
    expectRegion(c, "right frame", ox + 775, oy + 140, 25, 365,
                 [&](int x, int y) { return right.at(x, y); });
    expectRegion(c, "bottom frame", ox, oy + 505, 800, 95,
                 [&](int x, int y) { return x >= 257 && x < 557 ? 0u : bottom.at(x, y + 1); });

    // The grey cover over the Wall button: where the cover leaves its own lower-left colour out,
    // the button shows, and where the button does too, the top frame.
    const auto layer = [](const Image &img, int x, int y, uint32_t &out) {
        const Picture *p = img.Picture.get();
        if (!p || x >= p->width || y >= p->height)
            return false;
        out = p->at(x, y);
        return !(img.Transparent && out == p->lowerLeft());
    };
    expectRegion(c, "cover over the Wall button", ox + 15, oy + 96, 100, 40, [&](int x, int y) {
        uint32_t v = 0;
        if (layer(f.Imagegrey5, x, y, v) || layer(f.buttwall, x, y, v))
            return v;
        return f.backtop.Picture->at(15 + x, 96 + y);
    });

    const Picture &back = *f.back.Picture;
    expectRegion(c, "transparent tile", ox + 25, oy + 140, 15, 15,
                 [&](int x, int y) { return x < 7 ? back.at(x, y) : kBlue; });
    // The hidden store of picture holders (Panel2 at 200, 32 on the board) is not drawn.
    expectRegion(c, "board under the hidden store", ox + 25 + 200, oy + 140 + 32, 417, 201,
                 [&](int x, int y) { return back.at(200 + x, 32 + y); });
}

TEST_F(RenderGame, AnOpenMessageBoxStandsOverTheHelpAndTheQuestion) {
    test::Game g;
    TMainForm &f = g.form;
    f.QuitClick();
    f.ImagefrageClick();
    g.app.showMessage("Error occured, try again");
    Canvas c(1024, 768);
    c.draw(g.app.form());

    const MessageBox &box = g.app.messageBox();
    int bx = 0, by = 0;
    absolutePosition(box.Box, bx, by);
    EXPECT_EQ(bx, 512 - MessageBox::kWidth / 2);
    const Picture &frame = *box.Frame.Picture;
    const Picture &ok = *box.OK.Picture;
    // The OK button, and the frame where the button's corners leave it out.
    expectRegion(c, "OK on the box", bx + box.OK.Left, by + box.OK.Top, ok.width, ok.height,
                 [&](int x, int y) {
                     const uint32_t v = ok.at(x, y);
                     return v != ok.lowerLeft() ? v : frame.at(box.OK.Left + x, box.OK.Top + y);
                 });
    // The rim down the box's left side, clear of its rounded corners.
    expectRegion(c, "the box's rim", bx, by + 20, 6, MessageBox::kHeight - 40,
                 [&](int x, int y) { return frame.at(x, 20 + y); });
}

// ---- the drawing rules, on small trees of our own -----------------------------------------

TEST_F(Render, PanelsFillAndClipTheirChildren) {
    Panel root;
    root.setBounds(0, 0, 60, 40);
    root.Color = kRed;
    Panel inner;
    inner.setBounds(10, 10, 20, 20);
    inner.Color = kBlue;
    root.add(inner);
    Image big; // reaches far beyond the inner panel
    big.setBounds(5, 5, 100, 100);
    big.Picture = picture(100, 100, [](int, int) { return kGreen; });
    inner.add(big);
    Panel offside; // starts left of its parent
    offside.setBounds(-5, 35, 10, 10);
    offside.Color = kWhite;
    root.add(offside);

    Canvas c(80, 50);
    c.draw(root);
    struct Case {
        int x, y;
        uint32_t want;
    } cases[] = {{0, 0, kRed},   {12, 12, kBlue}, {15, 15, kGreen}, {29, 29, kGreen},
                 {30, 29, kRed}, {29, 30, kRed},  {0, 36, kWhite},  {4, 39, kWhite},
                 {5, 36, kRed},  {61, 5, kBlack}, {10, 45, kBlack}};
    for (const Case &k : cases)
        EXPECT_EQ(hex(c.at(k.x, k.y)), hex(k.want)) << k.x << "," << k.y;
}

TEST_F(Render, ImagesDrawAtTheirCornerCutToTheirBoundsOrStretched) {
    Panel root;
    root.setBounds(0, 0, 60, 30);
    root.Color = kWhite;
    // 4 x 4: red above blue.
    const PictureRef p = picture(4, 4, [](int, int y) { return y < 2 ? kRed : kBlue; });
    Image small, cut, stretched;
    small.setBounds(0, 0, 10, 10); // larger than its picture
    cut.setBounds(20, 0, 4, 3);    // smaller than its picture
    stretched.setBounds(40, 0, 8, 20);
    stretched.Stretch = true;
    for (Image *i : {&small, &cut, &stretched}) {
        i->Picture = p;
        root.add(*i);
    }
    Canvas c(60, 30);
    c.draw(root);
    struct Case {
        int x, y;
        uint32_t want;
    } cases[] = {{0, 0, kRed},    {3, 3, kBlue},   {4, 0, kWhite},  {0, 4, kWhite}, {23, 1, kRed},
                 {23, 2, kBlue},  {23, 3, kWhite}, {40, 0, kRed},   {47, 9, kRed},  {47, 10, kBlue},
                 {47, 19, kBlue}, {48, 5, kWhite}, {40, 20, kWhite}};
    for (const Case &k : cases)
        EXPECT_EQ(hex(c.at(k.x, k.y)), hex(k.want)) << k.x << "," << k.y;
}

TEST_F(Render, TransparentImagesLeaveOutTheirLowerLeftColourAndBlendAlpha) {
    Panel root;
    root.setBounds(0, 0, 30, 10);
    root.Color = kWhite;
    // Lower-left pixel red; one red pixel elsewhere too, one blue, one half-transparent black.
    const PictureRef p = picture(3, 3, [](int x, int y) {
        if (x == 1 && y == 1)
            return kBlue;
        if (x == 2 && y == 0)
            return rgba(0, 0, 0, 128);
        return kRed;
    });
    Image keyed, plain;
    keyed.setBounds(0, 0, 3, 3);
    keyed.Transparent = true;
    plain.setBounds(10, 0, 3, 3);
    for (Image *i : {&keyed, &plain}) {
        i->Picture = p;
        root.add(*i);
    }
    Canvas c(30, 10);
    c.draw(root);
    EXPECT_EQ(hex(c.at(0, 2)), hex(kWhite)); // the lower-left pixel itself
    EXPECT_EQ(hex(c.at(0, 0)), hex(kWhite)); // another pixel of the same colour
    EXPECT_EQ(hex(c.at(1, 1)), hex(kBlue));
    EXPECT_EQ(hex(c.at(10, 2)), hex(kRed)); // not transparent: painted
    EXPECT_EQ(hex(c.at(11, 1)), hex(kBlue));
    // Half-transparent black over white, in both: mid grey.
    for (int x : {2, 12}) {
        const uint32_t v = c.at(x, 0);
        EXPECT_NEAR(int(v >> 24), 127, 2) << x;
        EXPECT_EQ(v >> 24, (v >> 16) & 0xFF) << x;
    }
}

// A panel's fill is left out only under a picture found to paint every pixel: where a covering
// picture leaves its lower-left colour out or lets some through, the panel's colour shows.
TEST_F(Render, APanelFillsUnderAPictureThatLetsItThrough) {
    struct Case {
        const char *what;
        bool transparent;
        uint32_t corner; // the picture's lower-left pixel, the rest blue
        uint32_t want;   // what shows there over the panel's red
    } cases[] = {{"its transparent colour left out", true, kKey, kRed},
                 {"half-transparent black", false, rgba(0, 0, 0, 128), 0},
                 {"opaque", false, kGreen, kGreen}};
    for (const Case &k : cases) {
        Panel root;
        root.setBounds(0, 0, 4, 4);
        root.Color = kRed;
        Image cover;
        cover.setBounds(0, 0, 4, 4);
        cover.Transparent = k.transparent;
        cover.Picture =
            picture(4, 4, [&](int x, int y) { return x == 0 && y == 3 ? k.corner : kBlue; });
        root.add(cover);
        Canvas c(4, 4);
        c.draw(root);
        c.draw(root); // now knowing the picture from the first
        EXPECT_EQ(hex(c.at(1, 1)), hex(kBlue)) << k.what;
        if (k.want)
            EXPECT_EQ(hex(c.at(0, 3)), hex(k.want)) << k.what;
        else // half of the red, none of the black
            EXPECT_NEAR(int(c.at(0, 3) >> 24), 127, 2) << k.what;
    }
}

TEST_F(Render, HiddenControlsAndTheirChildrenAreSkipped) {
    Panel root;
    root.setBounds(0, 0, 20, 20);
    root.Color = kWhite;
    Panel hidden;
    hidden.setBounds(0, 0, 10, 10);
    hidden.Color = kRed;
    hidden.Visible = false;
    root.add(hidden);
    Image child;
    child.setBounds(0, 0, 5, 5);
    child.Picture = picture(5, 5, [](int, int) { return kBlue; });
    hidden.add(child);
    Image hiddenImage;
    hiddenImage.setBounds(10, 10, 5, 5);
    hiddenImage.Picture = child.Picture;
    hiddenImage.Visible = false;
    root.add(hiddenImage);
    Canvas c(20, 20);
    c.draw(root);
    for (auto [x, y] : {std::pair{2, 2}, {7, 7}, {12, 12}})
        EXPECT_EQ(hex(c.at(x, y)), hex(kWhite)) << x << "," << y;
}

// Columns and rows of a rectangle that hold a pixel of `colour`.
struct Ink {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, count = 0;
};
Ink inkOf(const Canvas &c, uint32_t colour, int x0 = 0, int y0 = 0, int w = -1, int h = -1) {
    Ink k;
    if (w < 0)
        w = c.width();
    if (h < 0)
        h = c.height();
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (c.at(x, y) == colour) {
                ++k.count;
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
            }
    return k;
}

TEST_F(Render, LabelsDrawTheirTextInTheirColourCentredOrAtNaturalSize) {
    Panel root;
    root.setBounds(0, 0, 300, 100);
    root.Color = kBlack;
    Label centred;
    centred.setBounds(20, 10, 240, 29);
    centred.Caption = "Click for level 1";
    centred.FontPx = 19;
    centred.Bold = true;
    centred.Color = kWhite;
    centred.Centered = true;
    centred.TransparentBack = true;
    root.add(centred);
    Canvas c(300, 100);
    c.draw(root);
    const Ink k = inkOf(c, kWhite);
    ASSERT_GT(k.count, 50);
    EXPECT_GE(k.left, 20);
    EXPECT_LE(k.right, 259);
    EXPECT_GE(k.top, 10);
    EXPECT_LE(k.bottom, 38);
    EXPECT_NEAR(k.left - 20, 259 - k.right, 3); // as much room left as right
    EXPECT_GT(k.bottom - k.top, 10);            // 19-pixel type, not a speck

    // Not transparent: the label's whole rectangle in its back colour. Auto size: the text at
    // its natural size, whatever the Width; a bold text carries more ink than a regular one.
    centred.Visible = false;
    Label filled, autosized;
    filled.setBounds(0, 50, 100, 20);
    filled.Caption = "Level 3";
    filled.FontPx = 16;
    filled.BackColor = kBlue;
    filled.Color = kWhite;
    autosized.setBounds(150, 50, 1, 1);
    autosized.Caption = "Level 3";
    autosized.FontPx = 16;
    autosized.Color = kWhite;
    autosized.TransparentBack = true;
    autosized.AutoSize = true;
    root.add(filled);
    root.add(autosized);
    c.draw(root);
    EXPECT_EQ(hex(c.at(0, 50)), hex(kBlue));
    EXPECT_EQ(hex(c.at(99, 69)), hex(kBlue));
    EXPECT_EQ(hex(c.at(100, 69)), hex(kBlack));
    const Ink regular = inkOf(c, kWhite, 150, 50, 150, 50);
    EXPECT_GT(regular.right - regular.left, 30);
    autosized.Bold = true;
    c.draw(root);
    const Ink bold = inkOf(c, kWhite, 150, 50, 150, 50);
    EXPECT_GT(bold.count, regular.count);
    // Drawn again in part, beyond its bounds: a panel put over its text and taken away again.
    Panel over;
    over.setBounds(160, 50, 30, 20);
    over.Color = kBlue;
    root.add(over);
    c.update(root);
    over.Visible = false;
    c.update(root);
    EXPECT_EQ(inkOf(c, kWhite, 150, 50, 150, 50).count, bold.count);
    const size_t texts = c.scene().textTextureCount();
    c.draw(root);
    EXPECT_EQ(c.scene().textTextureCount(), texts); // the same captions are not rendered again
}

// A fixed-size label too narrow for its text draws it smaller, down to two thirds of its own
// size and no further; one wide enough draws it at its own size. Each is compared, pixel for
// pixel, with the same text at the expected size in a label that takes its natural size.
TEST_F(Render, ANarrowLabelShrinksItsTextToTwoThirdsAtMost) {
    struct Case {
        const char *what;
        int width;
        int expectedPx;
    } cases[] = {
        {"far too narrow", 30, 12},
        {"wide enough", 280, 18},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Panel root;
        root.setBounds(0, 0, 300, 100);
        root.Color = kBlack;
        Label fixed, natural;
        for (Label *l : {&fixed, &natural}) {
            l->Caption = "Click for level 10";
            l->Color = kWhite;
            l->TransparentBack = true;
            root.add(*l);
        }
        fixed.setBounds(0, 0, k.width, 30);
        fixed.FontPx = 18;
        natural.setBounds(0, 50, 1, 1);
        natural.FontPx = k.expectedPx;
        natural.AutoSize = true;
        Canvas c(300, 100);
        c.draw(root);
        int inked = 0, differ = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < k.width; ++x) {
                inked += c.at(x, y) != kBlack;
                differ += c.at(x, y) != c.at(x, 50 + y);
            }
        ASSERT_GT(inked, 20);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(Render, GaugesShowTheirProgressAsAShareOfTheirWidth) {
    Panel root;
    root.setBounds(0, 0, 50, 20);
    root.Color = kWhite;
    Gauge g;
    g.setBounds(5, 5, 40, 9);
    g.MaxValue = 20;
    g.ForeColor = kGreen;
    g.BackColor = kRed;
    root.add(g);
    Canvas c(50, 20);
    struct Case {
        int progress, foreWidth;
    } cases[] = {{0, 0}, {1, 2}, {5, 10}, {20, 40}, {25, 40}};
    for (const Case &k : cases) {
        g.setProgress(k.progress);
        c.draw(root);
        const Ink fore = inkOf(c, kGreen);
        EXPECT_EQ(fore.count, k.foreWidth * 9) << k.progress;
        if (k.foreWidth > 0) {
            EXPECT_EQ(fore.left, 5) << k.progress;
        }
        EXPECT_EQ(inkOf(c, kRed).count, (40 - k.foreWidth) * 9) << k.progress;
    }
}

TEST_F(Render, ButtonsHaveAPlainFaceWithTheirCaption) {
    Panel root;
    root.setBounds(0, 0, 100, 40);
    root.Color = kBlack;
    Button b;
    b.setBounds(10, 5, 75, 25);
    b.Caption = "Quit";
    root.add(b);
    Canvas c(100, 40);
    c.draw(root);
    EXPECT_NE(hex(c.at(12, 7)), hex(kBlack));
    EXPECT_EQ(hex(c.at(9, 7)), hex(kBlack));
    int dark = 0; // the caption, in black on the light face
    for (int y = 6; y < 29; ++y)
        for (int x = 11; x < 84; ++x)
            dark += (c.at(x, y) >> 24) < 100;
    EXPECT_GT(dark, 10);
}

} // namespace
