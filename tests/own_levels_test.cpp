// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own levels: kept in the progress file with their best times, listed on the title
// screen under "Your levels", played from there without touching the campaign.
#include "shell/progress_text.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

const std::string kBase = "kelvarn progress 1\nhighest 2\nplayed 5\nwon 3\nbest 1 13400 2\n";

// A second run of the game in the folder of the first (the current folder).
struct Restart : test::StartedGame {
    void click(const Control &c, int x, int y) {
        int ax = 0, ay = 0;
        absolutePosition(c, ax, ay);
        app.mouseMove(ax + x, ay + y);
        app.click(ax + x, ay + y);
    }
};

} // namespace

TEST(OwnLevelRecords, KeptInTheProgressFile) {
    Progress p = ParseProgress(kBase);
    p.ownBest["level1.qwe"] = {40100, 12};
    p.ownBest["my-fort_2.qwe"] = {9000, 3};
    const std::string text = FormatProgress(p);
    EXPECT_EQ(text, kBase + "own level1.qwe 40100 12\nown my-fort_2.qwe 9000 3\n");
    EXPECT_EQ(ParseProgress(text), p);
    // A name the file cannot keep is left out, not written to spoil it.
    p.ownBest["two words.qwe"] = {1, 1};
    EXPECT_EQ(FormatProgress(p), text);
}

TEST(OwnLevelRecords, ADamagedOwnLineIsRefused) {
    for (const std::string &bad :
         {std::string("own level1.qwe 40100\n"), std::string("own level1.txt 40100 12\n"),
          std::string("own ../b1.qwe 40100 12\n"), std::string("own b.qwe 1 1\nown a.qwe 1 1\n"),
          std::string("own a.qwe 1 1\nown a.qwe 1 1\n"), std::string("own a.qwe -1 1\n"),
          std::string("own a.qwe 1 1\nbest 2 100 1\n")}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseProgress(kBase + bad), std::runtime_error);
    }
}

TEST(OwnLevelsOnTheTitleScreen, ListedWithTheirBestAndPlayedApartFromTheCampaign) {
    test::TempDir dir;
    dir.write("sndfx.sdl", test::soundLibraryBytes());
    dir.write(kProgressFileName, kBase + "own fort.qwe 40100 12\n");
    std::filesystem::create_directory(dir.path() / "levels");
    test::LevelMap map = test::PlayableMap();
    dir.write("levels/fort.qwe", map.text("7"));
    dir.write("levels/marsh.qwe", map.text("3"));
    dir.write("levels/notes.txt", "not a level");
    Restart r;
    TMainForm &f = r.form;
    ASSERT_TRUE(f.TitlePanel.Visible);
    const std::vector<std::string> shown = {
        "Continue at level 2", "Level 1   best 13.4 s", "Level 2   not won yet", "Level editor",
        "Your levels",         "fort   best 40.1 s",    "marsh   not won yet"};
    for (size_t i = 0; i < f.kMaxTitleEntries; ++i) {
        EXPECT_EQ(f.TitleEntryLabels[i].Visible, i < shown.size()) << i;
        if (i < shown.size()) {
            EXPECT_EQ(f.TitleEntryLabels[i].Caption.value(), shown[i]);
        }
    }
    // The heading starts nothing.
    r.click(f.TitleEntryLabels[4], 100, 8);
    EXPECT_FALSE(f.Model.playing);
    EXPECT_TRUE(r.host.messages.empty()); // no file read, none failed
    EXPECT_TRUE(r.host.causes.empty());
    ASSERT_TRUE(f.TitlePanel.Visible);

    r.click(f.TitleEntryLabels[6], 100, 8);
    ASSERT_TRUE(f.Model.playing) << (r.host.causes.empty() ? "" : r.host.causes.back());
    EXPECT_EQ(f.Labellevel.Caption.value(), "Level 3");
    advanceClock(r.app, r.host, 2100);
    for (int i = 0; i < 100 && f.Model.playing; ++i) {
        r.click(f.musyta, TileLeft(45) + 7, TileTop(15) + 6);
        advanceClock(r.app, r.host, 300);
    }
    ASSERT_TRUE(f.Model.campaign.lastWin.shown);
    const Progress &p = f.Model.campaign.progress;
    ASSERT_EQ(p.ownBest.count("marsh.qwe"), 1u);
    EXPECT_EQ(p.ownBest.at("marsh.qwe").timeMs, f.Model.campaign.lastWin.timeMs);
    EXPECT_EQ(p.ownBest.at("fort.qwe"), (LevelBest{40100, 12}));
    EXPECT_EQ(p.highestLevel, 2); // a win of level 3's number reaches no level
    EXPECT_EQ(p.best.count(3), 0u);
    EXPECT_EQ(p.gamesWon, 4);
    // Kept in the file, and shown at the next start.
    Restart again;
    EXPECT_EQ(again.form.TitleEntryLabels[6].Caption.value().rfind("marsh   best ", 0), 0u);
}
