// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor in the game's window, through the real mouse routing: opened from the title
// screen, a level drawn, saved, reopened byte for byte; the check beside the board; Try it.
#include "app/editor_view.h"
#include "platform/keys.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

struct Editing {
    test::Game g;
    TMainForm &f = g.form;
    EditorView &e = *g.form.Editor;

    // Opens the editor with a click on the title screen's entry.
    void openFromTitle() {
        for (const Label &l : f.TitleEntryLabels)
            if (l.Visible && l.Caption.value() == "Level editor") {
                g.clickOn(l);
                return;
            }
        FAIL() << "no Level editor entry on the title screen";
    }
    void cell(int row, int col) {
        g.moveOver(e.Mouse, TileLeft(col) + 7, TileTop(row) + 6);
        g.clickOn(e.Mouse, TileLeft(col) + 7, TileTop(row) + 6);
    }
    void tool(size_t i) { g.clickOn(e.Tools[i]); }
    void paint(size_t i) { g.clickOn(e.SwatchNames[i]); }
    PictureRef tilePicture(int row, int col) {
        return f.Tile(CellNumber(row, col)).Picture.value();
    }
    PictureRef holder(TileLook look) { return f.TileHolder(look)->Picture.value(); }

    // The fixture's playable level, drawn with the editor's tools.
    void drawPlayable() {
        tool(3); // your cannon
        cell(6, 4);
        tool(0); // brush
        paint(5);
        cell(10, 4);
        paint(2);
        cell(15, 5);
        tool(1); // a line of their walls
        paint(7);
        cell(14, 44);
        cell(14, 46);
        tool(0);
        paint(6);
        cell(15, 45);
        paint(9);
        cell(16, 45);
    }
};

} // namespace

TEST(EditorWindow, ALevelDrawnThroughTheMouseIsSavedAndReopenedByteForByte) {
    Editing w;
    ASSERT_TRUE(w.f.TitlePanel.Visible);
    w.openFromTitle();
    ASSERT_TRUE(w.e.Bar.Visible);
    EXPECT_FALSE(w.f.TitlePanel.Visible);
    EXPECT_TRUE(w.e.CheckPanel.Visible);

    w.drawPlayable();
    // The stamp shows as a cannon at once, drawn by the game's refresh.
    EXPECT_EQ(w.tilePicture(6, 4), w.holder(TileLook::PlayerCannon));
    EXPECT_NE(w.tilePicture(10, 4), nullptr); // the house
    EXPECT_EQ(w.tilePicture(15, 45), w.holder(TileLook::GoldHouse));
    w.g.clickOn(w.e.LevelUp);
    EXPECT_EQ(w.e.LevelLabel.Caption.value(), "Level 2");

    const std::string expected = test::PlayableMap().text("2");
    EXPECT_EQ(w.e.editor.text(), expected);
    EXPECT_EQ(w.e.CheckLines[0].Caption.value(), "Playable: T tries it");

    w.g.clickOn(w.e.Commands[EditorView::SaveAs]);
    ASSERT_TRUE(w.g.dir.exists("levels/level1.qwe"));
    EXPECT_EQ(w.g.dir.read("levels/level1.qwe"), expected);
    EXPECT_EQ(w.e.FileLabel.Caption.value(), "levels/level1.qwe");

    w.g.clickOn(w.e.Commands[EditorView::New]);
    EXPECT_NE(w.e.editor.text(), expected);
    EXPECT_EQ(w.tilePicture(6, 4), w.tilePicture(6, 5)); // open ground again, no cannon
    w.g.clickOn(w.e.Commands[EditorView::Open]);
    ASSERT_TRUE(w.e.OpenList.Visible);
    ASSERT_EQ(w.e.OpenEntries[0].Caption.value(), "levels/level1.qwe");
    w.g.clickOn(w.e.OpenEntries[0]);
    EXPECT_FALSE(w.e.OpenList.Visible);
    EXPECT_EQ(w.e.editor.text(), expected);
    EXPECT_EQ(w.tilePicture(6, 4), w.holder(TileLook::PlayerCannon));
    w.g.clickOn(w.e.Commands[EditorView::Save]);
    EXPECT_EQ(w.g.dir.read("levels/level1.qwe"), expected);
}

TEST(EditorWindow, TheCheckBesideTheBoardFollowsEveryEdit) {
    Editing w;
    w.openFromTitle();
    EXPECT_NE(w.e.CheckLines[0].Caption.value().find("Not playable"), std::string::npos);
    EXPECT_EQ(w.e.CheckLines[1].Caption.value(), "- The player has no gold house (P)");
    w.drawPlayable();
    EXPECT_EQ(w.e.CheckLines[0].Caption.value(), "Playable: T tries it");
    // One wall of the ring taken away: no cannon, on screen and in the check.
    w.paint(0);
    w.cell(5, 3);
    EXPECT_NE(w.tilePicture(6, 4), w.holder(TileLook::PlayerCannon));
    EXPECT_EQ(w.e.CheckLines[1].Caption.value(),
              "- The player has no cannon: twelve walls (1) round 2 x 2 industry (2)");
    // A draft is saved but not played.
    w.g.clickOn(w.e.Commands[EditorView::Save]);
    EXPECT_TRUE(w.g.dir.exists("levels/level1.qwe"));
    w.g.clickOn(w.e.Commands[EditorView::Try]);
    EXPECT_FALSE(w.f.Model.playing);
    EXPECT_TRUE(w.e.Bar.Visible);
    // Undo brings the wall back.
    w.g.clickOn(w.e.Commands[EditorView::Undo]);
    EXPECT_EQ(w.tilePicture(6, 4), w.holder(TileLook::PlayerCannon));
    EXPECT_EQ(w.e.CheckLines[0].Caption.value(), "Playable: T tries it");
}

TEST(EditorWindow, TryItPlaysTheLevelItsCannonFiresAndTheEditorComesBack) {
    Editing w;
    w.openFromTitle();
    w.drawPlayable();
    w.g.clickOn(w.e.Commands[EditorView::SaveAs]);
    const std::string drawn = w.e.editor.text();
    w.f.FormKeyDown(kKeyT);
    ASSERT_TRUE(w.f.Model.playing);
    EXPECT_FALSE(w.e.Bar.Visible);
    EXPECT_EQ(w.f.Labellevel.Caption.value(), "Level 1");
    EXPECT_FALSE(w.f.Model.campaign.run.recorded); // no record of the campaign's level 1
    w.g.advance(2100);                             // the second refresh counts the stamped cannon
    EXPECT_EQ(w.f.Model.counted.playerCannons, 1);
    // Fire at the computer's gold house until the level is won.
    const int x = TileLeft(45) + 7, y = TileTop(15) + 6;
    for (int i = 0; i < 200 && w.f.Model.playing; ++i) {
        w.g.moveOver(w.f.musyta, x, y);
        w.g.clickOn(w.f.musyta, x, y);
        w.g.advance(300);
    }
    ASSERT_TRUE(w.f.Model.campaign.run.shots > 0);
    ASSERT_TRUE(w.f.Model.campaign.lastWin.shown) << "the cannon never hit the gold house";
    // The editor comes back, the level as it was drawn, and the win kept for the file.
    w.g.advance(EditorView::kBackAfterTryMs + 100);
    EXPECT_TRUE(w.e.Bar.Visible);
    EXPECT_FALSE(w.f.Model.playing);
    EXPECT_EQ(w.e.editor.text(), drawn);
    EXPECT_EQ(w.tilePicture(6, 4), w.holder(TileLook::PlayerCannon));
    EXPECT_EQ(w.e.Message.Caption.value().rfind("Won in ", 0), 0u);
    EXPECT_EQ(w.f.Model.campaign.progress.ownBest.count("level1.qwe"), 1u);
    EXPECT_EQ(w.f.Model.campaign.progress.highestLevel, 1); // the campaign not moved on
    EXPECT_TRUE(w.f.Model.campaign.progress.best.empty());
}
