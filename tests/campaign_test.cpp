// SPDX-License-Identifier: GPL-3.0-or-later
// The campaign around the levels: the progress file, the title screen's Continue and level
// list, Try again beside the Game Over panel, and the records of a won level.
#include "app/progress_file.h"
#include "app/replay_recorder.h"
#include "app/session.h"
#include "shell/campaign.h"
#include "shell/progress_text.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace kv;

namespace {

// A level won by one click: the computer's gold house on column 26, where the marker takes no
// spread, so the click's two shots both land on it. Without a cannon of its own the computer
// never fires back.
std::string WinnableLevel(int number) {
    test::LevelMap m = test::PlayableMap();
    m.put(11, 26, "G");
    return m.text(std::to_string(number));
}

// A level lost at the computer's first tick: the player has no house.
std::string LosingLevel(int number) {
    test::LevelMap m;
    m.cannon(6, 4).put(15, 5, "P").put(15, 45, "G");
    return m.text(std::to_string(number));
}

void WriteLevels(const test::Game &g) {
    for (int n = 1; n <= 10; ++n)
        g.dir.write("b" + std::to_string(n) + ".qwe", WinnableLevel(n));
}

// A second run of the game in the folder of the first (the current folder).
using Restart = test::StartedGame;

// Mouse and clock for a game of either kind, through the real mouse routing.
template <class G> void ClickAt(G &g, const Control &c, int x, int y) {
    int ax = 0, ay = 0;
    absolutePosition(c, ax, ay);
    g.app.mouseMove(ax + x, ay + y);
    g.app.click(ax + x, ay + y);
}
template <class G> void Click(G &g, const Control &c) {
    ClickAt(g, c, c.Width / 2, c.Height / 2);
}

// Plays the running level for `ms`, fires `misses` salvos at open ground, then wins it with a
// salvo at the gold house.
template <class G> void WinAfter(G &g, int64_t ms, int misses = 0) {
    advanceClock(g.app, g.host, ms);
    for (int i = 0; i < misses; ++i)
        ClickAt(g, g.form.musyta, 600, 300);
    ClickAt(g, g.form.musyta, 375, 120);
}

// The earlier set-aside file, untouched (checked for a regular file first: a FIFO moved over it
// would block the read).
bool EarlierKept(const test::TempDir &dir) {
    const auto p = dir.path() / (std::string(kProgressFileName) + ".damaged");
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(p)) &&
           dir.read(p.filename().string()) == "an earlier one";
}

} // namespace

// ---- the file's text --------------------------------------------------------------------------

TEST(ProgressText, WritesWhatItReads) {
    Progress p;
    p.highestLevel = 7;
    p.gamesPlayed = 31;
    p.gamesWon = 9;
    p.best[1] = {13400, 2};
    p.best[6] = {61250, 14};
    const std::string text = FormatProgress(p);
    EXPECT_EQ(text, "kelvarn progress 1\nhighest 7\nplayed 31\nwon 9\nbest 1 13400 2\n"
                    "best 6 61250 14\n");
    EXPECT_EQ(ParseProgress(text), p);
    EXPECT_EQ(ParseProgress(FormatProgress(Progress{})), Progress{});
}

TEST(ProgressText, RefusesEveryDamagedText) {
    const std::string head = "kelvarn progress 1\nhighest 3\nplayed 5\nwon 2\n";
    struct Case {
        const char *what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut in a line", "kelvarn progress 1\nhighest 3\nplay"},
        {"cut after a line", "kelvarn progress 1\nhighest 3\n"},
        {"another format", "kelvarn progress 2\nhighest 3\nplayed 5\nwon 2\n"},
        {"level 11", "kelvarn progress 1\nhighest 11\nplayed 5\nwon 2\n"},
        {"level 0", "kelvarn progress 1\nhighest 0\nplayed 5\nwon 2\n"},
        {"a sign", "kelvarn progress 1\nhighest 3\nplayed -5\nwon 2\n"},
        {"leading zero", "kelvarn progress 1\nhighest 03\nplayed 5\nwon 2\n"},
        {"two spaces", "kelvarn progress 1\nhighest  3\nplayed 5\nwon 2\n"},
        {"CR LF", "kelvarn progress 1\r\nhighest 3\r\nplayed 5\r\nwon 2\r\n"},
        {"lines swapped", "kelvarn progress 1\nplayed 5\nhighest 3\nwon 2\n"},
        {"more won than played", "kelvarn progress 1\nhighest 3\nplayed 2\nwon 5\n"},
        {"huge number", "kelvarn progress 1\nhighest 3\nplayed 99999999999999999999\nwon 2\n"},
        {"best of level 11", head + "best 11 1000 3\n"},
        {"best out of order", head + "best 2 1000 3\nbest 1 1000 3\n"},
        {"best twice", head + "best 2 1000 3\nbest 2 900 3\n"},
        {"best with a word missing", head + "best 2 1000\n"},
        {"more bests than wins", head + "best 1 1 1\nbest 2 1 1\nbest 3 1 1\n"},
        {"unknown line", head + "cheat 1\n"},
        {"a NUL byte", std::string("kelvarn progress 1\nhighest 3\0\nplayed 5\nwon 2\n", 42)},
    };
    for (const Case &c : cases)
        EXPECT_THROW(ParseProgress(c.text), std::runtime_error) << c.what;
}

// ---- the file beside the saved game -----------------------------------------------------------

TEST(ProgressFile, SurvivesARestart) {
    test::Game g;
    WriteLevels(g);
    g.form.StartLevel(3);
    WinAfter(g, 2400);
    ASSERT_EQ(g.form.Labelq.Caption, "Click for level 4");
    ASSERT_TRUE(g.dir.exists(kProgressFileName));

    Restart again;
    const Progress &p = again.form.Model.campaign.progress;
    EXPECT_EQ(p.highestLevel, 4);
    EXPECT_EQ(p.gamesPlayed, 1);
    EXPECT_EQ(p.gamesWon, 1);
    ASSERT_EQ(p.best.count(3), 1u);
    EXPECT_EQ(p.best.at(3).timeMs, 2400);
    EXPECT_EQ(p.best.at(3).shots, 1);
    EXPECT_TRUE(again.host.causes.empty());
    EXPECT_EQ(again.form.TitleEntryLabels[0].Caption.value(), "Continue at level 4");
}

// Each bad file is moved aside under a name of its own (never over an earlier one), said in one
// line, and the game goes on with fresh progress, written anew at the next level's end.
TEST(ProgressFile, ADamagedOrHostileFileIsSetAsideReportedAndReplaced) {
    struct Case {
        const char *what;
        std::function<void(const std::filesystem::path &)> make;
        const char *reason;
    };
    const Case cases[] = {
        {"not the format",
         [](const std::filesystem::path &p) {
             std::ofstream(p) << "kelvarn progress 1\nhighest 99\nplayed 1\nwon 0\n";
         },
         "line 2: "},
        {"cut short",
         [](const std::filesystem::path &p) {
             std::ofstream(p) << "kelvarn progress 1\nhighest 4\npla";
         },
         "the last line does not end"},
        {"too large",
         [](const std::filesystem::path &p) {
             std::ofstream(p) << std::string(kMaxProgressFileBytes + 1, 'x');
         },
         "larger than"},
        {"a FIFO", [](const std::filesystem::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file but a FIFO"},
        {"a folder", [](const std::filesystem::path &p) { std::filesystem::create_directory(p); },
         "not a regular file but a folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::Game g;
        WriteLevels(g);
        g.dir.write(std::string(kProgressFileName) + ".damaged", "an earlier one");
        c.make(g.dir.path() / kProgressFileName);

        Restart again;
        EXPECT_EQ(again.form.Model.campaign.progress, Progress{});
        ASSERT_EQ(again.host.causes.size(), 1u);
        const std::string &line = again.host.causes[0];
        EXPECT_EQ(line.rfind(std::string("kelvarn: ") + kProgressFileName + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("set aside as " + std::string(kProgressFileName) + ".damaged-2"),
                  std::string::npos)
            << line;
        EXPECT_TRUE(EarlierKept(g.dir));
        EXPECT_TRUE(g.dir.exists(std::string(kProgressFileName) + ".damaged-2"));
        EXPECT_FALSE(g.dir.exists(kProgressFileName));

        // The fresh progress takes the old name at the next level's end, and the next run
        // reads it without a word.
        again.form.StartLevel(1);
        WinAfter(again, 2100);
        ASSERT_EQ(again.form.Labelq.Caption, "Click for level 2");
        Restart third;
        EXPECT_TRUE(third.host.causes.empty());
        EXPECT_EQ(third.form.Model.campaign.progress.highestLevel, 2);
        EXPECT_TRUE(EarlierKept(g.dir));
    }
}

TEST(ProgressFile, AWriteThatFailsLeavesTheFileBeforeAndSaysWhy) {
    struct FullDisc : FileSteps {
        ssize_t write(int, const void *, size_t) override {
            errno = ENOSPC;
            return -1;
        }
    } full;
    test::Game g;
    WriteLevels(g);
    g.form.StartLevel(1);
    WinAfter(g, 2100);
    const std::string before = g.dir.read(kProgressFileName);
    g.form.ProgressFileSteps = &full;
    g.form.panelqClick();
    WinAfter(g, 2100);
    ASSERT_EQ(g.form.Labelq.Caption, "Click for level 3");
    EXPECT_EQ(g.dir.read(kProgressFileName), before);
    ASSERT_FALSE(g.host.causes.empty());
    EXPECT_EQ(g.host.causes.back(),
              std::string("kelvarn: ") + kProgressFileName + ": No space left on device");
    EXPECT_FALSE(g.dir.exists(std::string(kProgressFileName) + ".tmp"));
    EXPECT_TRUE(g.host.messages.empty()); // said on stderr; no box in the player's way
}

// ---- the title screen ---------------------------------------------------------------------------

TEST(TitleScreen, ContinueAndTheLevelListStartTheirLevels) {
    struct Case {
        size_t entry;
        int level;
    };
    // Entry 0 is Continue at the highest level reached; then levels 1, 2, 3, 4.
    for (const Case c : {Case{0, 4}, Case{1, 1}, Case{3, 3}, Case{4, 4}}) {
        SCOPED_TRACE(c.entry);
        test::Game g;
        WriteLevels(g);
        g.dir.write(kProgressFileName, "kelvarn progress 1\nhighest 4\nplayed 9\nwon 4\n"
                                       "best 1 13400 2\nbest 3 61250 14\n");
        Restart r;
        TMainForm &f = r.form;
        ASSERT_TRUE(f.TitlePanel.Visible);
        EXPECT_FALSE(f.musyta.Enabled); // the board idle behind it
        const std::vector<std::string> shown = {"Continue at level 4",   "Level 1   best 13.4 s",
                                                "Level 2   not won yet", "Level 3   best 1:01.3",
                                                "Level 4   not won yet", "Level editor"};
        for (size_t i = 0; i < f.kMaxTitleEntries; ++i) {
            EXPECT_EQ(f.TitleEntryLabels[i].Visible, i < shown.size()) << i;
            if (i < shown.size()) {
                EXPECT_EQ(f.TitleEntryLabels[i].Caption.value(), shown[i]);
            }
        }
        Click(r, f.TitleEntryLabels[c.entry]);
        EXPECT_TRUE(f.Model.playing);
        EXPECT_EQ(f.Labellevel.Caption.value(), "Level " + std::to_string(c.level));
        EXPECT_EQ(f.Model.campaign.run.startedWith, c.level);
        EXPECT_FALSE(f.TitlePanel.Visible);
        EXPECT_TRUE(r.host.messages.empty());
    }
}

TEST(TitleScreen, NewGameStillStartsLevelOneAndPutsTheTitleAway) {
    test::Game g;
    WriteLevels(g);
    ASSERT_TRUE(g.form.TitlePanel.Visible);
    EXPECT_EQ(g.form.TitleEntryLabels[0].Caption.value(), "Continue at level 1");
    g.clickOn(g.form.buttnew);
    EXPECT_EQ(g.form.Labellevel.Caption.value(), "Level 1");
    EXPECT_FALSE(g.form.TitlePanel.Visible);
    // Once a level has started the entries can no longer start one.
    g.form.Model.campaign.progress.highestLevel = 5;
    g.form.TitleEntryClick(0);
    EXPECT_EQ(g.form.Labellevel.Caption.value(), "Level 1");
}

// The newest recording is offered last on the title; a click hands it to the window to watch,
// and without one there is no such entry.
TEST(TitleScreen, OffersTheNewestRecordingToWatch) {
    test::Game g;
    WriteLevels(g);
    std::vector<std::string> watched;
    g.form.WatchReplay = [&watched](const std::string &file) {
        watched.push_back(file);
        return true;
    };
    const auto offered = [&g]() -> const Label * {
        for (const Label &l : g.form.TitleEntryLabels)
            if (l.Visible && l.Caption.value() == "Watch the last level played")
                return &l;
        return nullptr;
    };
    g.form.UpdateControls();
    EXPECT_EQ(offered(), nullptr) << "no recording, no entry";
    g.form.TitleReplay = "replays/20270104-101010-00-level1.replay";
    g.form.UpdateControls();
    ASSERT_NE(offered(), nullptr);
    const Label &entry = *offered();
    EXPECT_EQ(&entry, &g.form.TitleEntryLabels[2]) << "after Continue and level 1";
    g.clickOn(entry);
    EXPECT_EQ(watched, std::vector<std::string>{g.form.TitleReplay});
    EXPECT_FALSE(g.form.Model.playing) << "watching starts no level of its own";
}

TEST(TitleScreen, TheNewestRecordingIsTheLastByName) {
    test::Game g;
    EXPECT_EQ(NewestReplay("replays"), "");
    std::filesystem::create_directories(g.dir.path() / "replays");
    for (const char *name : {"20270104-101010-00-level1.replay", "20270104-111010-00-level3.replay",
                             "20270104-105010-01-level2.replay", "20270105-000000-00-notes.txt"})
        g.dir.write(std::string("replays/") + name, "x");
    EXPECT_EQ(NewestReplay("replays"), "replays/20270104-111010-00-level3.replay");
}

// ---- Try again
// -----------------------------------------------------------------------------------

TEST(TryAgain, StartsTheLostLevelWhileThePanelStillStartsLevelOne) {
    test::Game g;
    WriteLevels(g);
    g.dir.write("b6.qwe", LosingLevel(6));
    TMainForm &f = g.form;
    f.StartLevel(6);
    g.advance(1100);
    ASSERT_EQ(f.Labelq.Caption.value(), "Game Over");
    EXPECT_TRUE(f.TryAgainButton.Visible);
    EXPECT_TRUE(f.TryAgainText.Visible);
    EXPECT_EQ(f.Model.campaign.progress.gamesPlayed, 1);
    EXPECT_EQ(f.Model.campaign.progress.gamesWon, 0);

    g.clickOn(f.TryAgainText);
    EXPECT_EQ(f.Labellevel.Caption.value(), "Level 6");
    EXPECT_TRUE(f.Model.playing);
    EXPECT_FALSE(f.TryAgainButton.Visible);
    g.advance(1100);
    ASSERT_EQ(f.Labelq.Caption.value(), "Game Over");
    g.clickOn(f.TryAgainButton);
    EXPECT_EQ(f.Labellevel.Caption.value(), "Level 6");
    g.advance(1100);

    // The panel itself, as always: level 1.
    ASSERT_EQ(f.Labelq.Caption.value(), "Game Over");
    g.clickOn(f.panelq);
    EXPECT_EQ(f.Labellevel.Caption.value(), "Level 1");
    EXPECT_FALSE(f.TryAgainButton.Visible);
    EXPECT_TRUE(g.host.messages.empty());
}

TEST(TryAgain, HidesWhileAQuestionIsShownAndIsNotOfferedAfterAWin) {
    test::Game g;
    WriteLevels(g);
    g.dir.write("b2.qwe", LosingLevel(2));
    TMainForm &f = g.form;
    f.StartLevel(2);
    g.advance(1100);
    ASSERT_EQ(f.Labelq.Caption.value(), "Game Over");
    g.clickOn(f.buttload);
    EXPECT_FALSE(f.TryAgainButton.Visible);
    g.clickOn(f.buttno);
    EXPECT_FALSE(f.TryAgainButton.Visible);

    f.StartLevel(1);
    WinAfter(g, 2100);
    ASSERT_EQ(f.Labelq.Caption.value(), "Click for level 2");
    EXPECT_FALSE(f.TryAgainButton.Visible);
}

// ---- records
// -------------------------------------------------------------------------------------

TEST(Records, AWonLevelShowsItsTimeAndShotsAndMarksANewBest) {
    test::Game g;
    WriteLevels(g);
    TMainForm &f = g.form;
    struct Win {
        int64_t playMs;
        int misses;
        const char *thisWin, *best, *mark; // mark: nullptr when no new best
    };
    const Win wins[] = {
        {5000, 2, "5.0 s, 3 shots", "Best 5.0 s, 3 shots", "New best!"},
        {7000, 0, "7.0 s, 1 shot", "Best 5.0 s, 1 shot", "New best: fewest shots!"},
        {3000, 4, "3.0 s, 5 shots", "Best 3.0 s, 1 shot", "New best time!"},
        {9000, 3, "9.0 s, 4 shots", "Best 3.0 s, 1 shot", nullptr},
    };
    for (const Win &w : wins) {
        SCOPED_TRACE(w.thisWin);
        f.StartLevel(2);
        WinAfter(g, w.playMs, w.misses);
        ASSERT_EQ(f.Labelq.Caption.value(), "Click for level 3");
        EXPECT_TRUE(f.RecordThisWin.Visible);
        EXPECT_EQ(f.RecordThisWin.Caption.value(), w.thisWin);
        EXPECT_EQ(f.RecordBest.Caption.value(), w.best);
        EXPECT_EQ(f.RecordMark.Visible, w.mark != nullptr);
        if (w.mark) {
            EXPECT_EQ(f.RecordMark.Caption.value(), w.mark);
        }
    }
    EXPECT_EQ(f.Model.campaign.progress.gamesWon, 4);
    EXPECT_EQ(f.Model.campaign.progress.best.at(2), (LevelBest{3000, 1}));
    // The next level starts and the record goes.
    g.clickOn(f.RecordThisWin);
    EXPECT_EQ(f.Labellevel.Caption.value(), "Level 3");
    EXPECT_FALSE(f.RecordThisWin.Visible);
    EXPECT_FALSE(f.RecordBest.Visible);
}

TEST(Records, APauseIsNotCountedAndASavedGameSetsNoRecord) {
    test::Game g;
    WriteLevels(g);
    Session session(g.form, {}, {}, {});
    TMainForm &f = g.form;
    f.StartLevel(1);
    g.advance(1000);
    session.pause();
    g.advance(60000);
    session.resume();
    WinAfter(g, 1500);
    EXPECT_EQ(f.RecordThisWin.Caption.value(), "2.5 s, 1 shot");

    // A saved game is a level part played: timed and shown, kept out of the records, though
    // winning it still counts and reaches the next level.
    g.dir.write("b0.qwe", WinnableLevel(5));
    f.StartLevel(0);
    WinAfter(g, 2100);
    ASSERT_EQ(f.Labelq.Caption.value(), "Click for level 6");
    EXPECT_EQ(f.RecordThisWin.Caption.value(), "2.1 s, 1 shot");
    EXPECT_EQ(f.RecordBest.Caption.value(), "a saved game: no record");
    EXPECT_FALSE(f.RecordMark.Visible);
    EXPECT_EQ(f.Model.campaign.progress.best.count(5), 0u);
    EXPECT_EQ(f.Model.campaign.progress.highestLevel, 6);
}

// Counting takes no random draw: a game with the campaign's counting plays as the rules alone.
TEST(Records, CountingTakesNoDrawOfTheRandomSource) {
    test::Game g;
    WriteLevels(g);
    std::vector<int> draws;
    g.form.Model.rng.requests = &draws;
    g.form.StartLevel(1);
    const size_t before = draws.size();
    const Progress kept = g.form.Model.campaign.progress;
    RecordWin(g.form.Model, g.form);
    RecordLoss(g.form.Model, g.form);
    CountShot(g.form.Model);
    EXPECT_EQ(draws.size(), before);
    EXPECT_EQ(g.form.Model.campaign.progress.gamesPlayed, kept.gamesPlayed + 2);
}
