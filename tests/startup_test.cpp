// SPDX-License-Identifier: GPL-3.0-or-later
// The state right after start-up, before any level.
#include "tests/test_support.h"

#include "platform/assets.h"

#include <gtest/gtest.h>

using namespace kv;

// The Game constructor has already run FormCreate, the resize and the activation, but no
// StartLevel, so these are the values a first level start finds.
TEST(StartUp, CellsCountersAndControlsBeforeTheFirstLevel) {
    test::Game g;
    TMainForm &f = g.form;
    for (int n = 1; n <= kCells; ++n) {
        ASSERT_EQ(f.Model.board.cell(n).Code, CodeMark::Ground) << n;
        ASSERT_EQ(f.Model.board.cell(n).Shown, ShownMark::None) << n;
        ASSERT_EQ(f.Model.board.cell(n).Tile, TileLook::None) << n;
        // Tile counts cells from 1 while Images counts from 0, so cell 1 is Images[0]. Comparing
        // addresses proves that Tile hands out the stored control itself, so a change made through
        // it reaches the window.
        ASSERT_EQ(&f.Tile(n), f.Images[static_cast<size_t>(n - 1)].get());
        ASSERT_FALSE(f.Tile(n).Picture) << n;
        ASSERT_TRUE(f.Tile(n).Transparent);
    }
    for (const Label *l : {&f.AntalKan1, &f.AntalKan2, &f.AntalHus1, &f.AntalHus2})
        EXPECT_EQ(l->Caption, "0");
    EXPECT_EQ(f.Model.counted.playerCannons, 0);
    EXPECT_EQ(f.Model.counted.computerCannons, 0);
    EXPECT_EQ(f.Model.counted.playerHouses, 0);
    EXPECT_EQ(f.Model.counted.computerHouses, 0);
    EXPECT_EQ(f.Model.level, 1);
    EXPECT_EQ(f.Model.question, Question::None);
    EXPECT_EQ(f.Model.tool, Tool::None);
    EXPECT_FALSE(f.Model.playing);
    EXPECT_FALSE(f.Model.gameOn);
    EXPECT_FALSE(f.musyta.Enabled);
    EXPECT_FALSE(f.Labellevel.Visible);
    // The marker's place is kept twice, in the model and in the control, and the two must agree
    // from the start.
    EXPECT_EQ(f.Model.marker.left, -20);
    EXPECT_EQ(f.marker.Left, -20);
    for (const Timer *t : {&f.Timerrita, &f.TimerDator, &f.TimerDatorbygger, &f.TimerCloud})
        EXPECT_FALSE(t->Enabled()) << t->Name;
    EXPECT_EQ(f.TimerDator.Interval(), 500);
    EXPECT_EQ(f.TimerDatorbygger.Interval(), 200);
    for (const Image *g2 :
         {&f.imagegrey, &f.Imagegrey2, &f.Imagegrey3, &f.Imagegrey4, &f.Imagegrey5}) {
        EXPECT_TRUE(g2->Visible);
        EXPECT_EQ(g2->Picture, f.imagegrey.Picture);
    }
    EXPECT_EQ(f.backtop.Picture, f.top1.Picture);
    EXPECT_EQ(f.backleft.Picture, f.left1.Picture);
    EXPECT_EQ(f.back.Picture, f.back1.Picture);
    EXPECT_EQ(f.buttwall.Picture, f.Imagevagg1.Picture);
    EXPECT_EQ(f.GaugeIndustry.Progress(), 1);
    EXPECT_EQ(f.MemoBana.Count(), 1);
}

// Cells run row by row, 50 to a row, each 15 wide and 12 high: Left is (n - 1) % 50 * 15 and Top
// is (n - 1) / 50 * 12. Cell 1500 gives 49 * 15 = 735 and 29 * 12 = 348.
TEST(StartUp, TileViewsFormTheGrid) {
    test::Game g;
    struct Case {
        int n, left, top;
    } cases[] = {{1, 0, 0}, {50, 735, 0}, {51, 0, 12}, {1500, 735, 348}};
    for (const auto &c : cases) {
        EXPECT_EQ(g.form.Tile(c.n).Left, c.left) << c.n;
        EXPECT_EQ(g.form.Tile(c.n).Top, c.top) << c.n;
    }
}

// clickOn only aims at a button's centre; the routing decides who gets the click, so a cover lying
// above the button takes it and the model stays untouched.
TEST(StartUp, GreyCoversBlockTheToolButtonsAndSave) {
    test::Game g;
    for (const Image *b :
         {&g.form.buttwall, &g.form.buttindustry, &g.form.butthouse, &g.form.buttground})
        g.clickOn(*b);
    g.clickOn(g.form.buttsave);
    EXPECT_EQ(g.form.Model.tool, Tool::None);
    EXPECT_EQ(g.form.Model.question, Question::None);
    EXPECT_FALSE(g.form.panelq.Visible);
}

// The offsets are half the difference from an 800 x 600 panel, and turn negative in a smaller
// window. Height 571 gives -29 / 2, which has to round down to -15 and not towards zero to -14.
TEST(Window, ResizeCentresThePanel) {
    test::Game g;
    struct Case {
        int w, h, left, top;
    } cases[] = {{1024, 768, 112, 84}, {800, 600, 0, 0}, {800, 571, 0, -15}, {640, 480, -80, -60}};
    for (const auto &c : cases) {
        g.app.resize(c.w, c.h);
        EXPECT_EQ(g.form.PanelMain.Left, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(g.form.PanelMain.Top, c.top) << c.w << "x" << c.h;
    }
}

TEST(Window, EscapeClosesAndOtherKeysDoNothing) {
    test::Game g;
    // 26 and 28 are the neighbours of Escape's code 27, so a comparison that is off by one shows
    // up here.
    for (int key : {13, 32, 65, 112, 0, 26, 28}) {
        g.app.keyDown(key);
        EXPECT_FALSE(g.app.closed()) << key;
    }
    g.app.keyDown(27);
    EXPECT_TRUE(g.app.closed());
}

TEST(Window, HelpOpensOverTheBoardAndAnyClickOnItClosesIt) {
    test::Game g;
    g.clickOn(g.form.Imagefrage);
    EXPECT_TRUE(g.form.Imagehelp.Visible);
    g.clickOn(g.form.Imagefrage); // again: stays open
    EXPECT_TRUE(g.form.Imagehelp.Visible);
    g.clickOn(g.form.Imagehelp, 2, 2); // a corner, where the picture is transparent
    EXPECT_FALSE(g.form.Imagehelp.Visible);
}

TEST(Pictures, EveryHolderHasItsOwnPictureAtItsSize) {
    test::Game g;
    for (Image *h : g.form.PictureHolders()) {
        // This has to be an ASSERT, because the size checks below dereference the picture.
        ASSERT_TRUE(h->Picture) << h->Name;
        EXPECT_TRUE(AssetExists(h->Name)) << "missing assets/" << h->Name << ".png";
        EXPECT_EQ(h->Picture->width, h->Width) << h->Name;
        EXPECT_EQ(h->Picture->height, h->Height) << h->Name;
    }
}
