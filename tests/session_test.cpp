// SPDX-License-Identifier: GPL-3.0-or-later
// Pause, mute and the remembered settings around a game in progress.
#include "app/session.h"

#include "opponent/opponent.h"
#include "player/player.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kv;

namespace {

// Everything that shows: the look of every control in the tree, where it is, whether it shows.
uint64_t shown(const Control &c) {
    uint64_t h = 0;
    c.digest(h);
    h = h * 1099511628211ULL ^ static_cast<uint64_t>(c.Visible) ^
        static_cast<uint64_t>(c.Left) << 8 ^ static_cast<uint64_t>(c.Top) << 24;
    for (const Control *child : c.children())
        h = h * 31 + shown(*child);
    return h;
}

// A game with its session, level 1 of the shipped levels running.
struct Played {
    explicit Played(const Settings &effective = {}, const Settings &saved = {},
                    std::filesystem::path file = {})
        : session(g.form, effective, saved, std::move(file)) {
        session.Report = [this](const std::string &line) { reports.push_back(line); };
        g.dir.write("b1.qwe", test::shippedLevel(1));
    }
    void start() { g.form.StartLevel(1); }
    void key(int k) { g.app.keyDown(k); }
    // The mixed output of `frames` samples: all zero when nothing is heard.
    bool heard(int frames = 4410) {
        std::vector<int16_t> buf(static_cast<size_t>(frames));
        g.form.DGCAudio1.mix(buf.data(), frames);
        for (int16_t s : buf)
            if (s != 0)
                return true;
        return false;
    }

    test::Game g;
    Session session;
    std::vector<std::string> reports;
};

// A pause is invisible to the rules: paused for 30 s and resumed, the game goes on exactly as a
// game that was never paused, while during the pause nothing changes and nothing is heard.
TEST(Session, PauseStopsTheGameWhereItStandsAndResumesItExactly) {
    Played paused, twin;
    std::vector<int> draws, twinDraws; // the random draws tell what the rules did
    paused.g.form.Model.rng.requests = &draws;
    twin.g.form.Model.rng.requests = &twinDraws;
    paused.start();
    twin.start();
    paused.g.advance(3100);
    twin.g.advance(3100);

    paused.g.form.DGCAudio1.LoopSound(3); // a sound that would go on for ever
    ASSERT_TRUE(paused.heard());
    paused.key(kKeyP);
    ASSERT_TRUE(paused.session.paused());
    EXPECT_TRUE(paused.session.PausedNotice.Visible);
    EXPECT_EQ(paused.session.PausedText.Caption, "Paused");
    const uint64_t before = shown(paused.g.app.form());
    const std::string map = paused.g.form.MemoBana.text();
    const Tool tool = paused.g.form.Model.tool;
    const size_t drawn = draws.size();
    paused.heard(2000); // what sounded when the pause began fades out
    // Nothing the player does reaches the board, the tools or the commands meanwhile.
    paused.g.moveOver(paused.g.form.musyta, 100, 100);
    paused.g.clickOn(paused.g.form.musyta, 100, 100);
    paused.g.clickOn(paused.g.form.buttwall);
    paused.g.clickOn(paused.g.form.buttnew);
    for (int s = 0; s < 30; ++s) {
        paused.g.advance(1000);
        EXPECT_FALSE(paused.heard()) << s;
    }
    EXPECT_EQ(shown(paused.g.app.form()), before);
    EXPECT_EQ(paused.g.form.MemoBana.text(), map);
    EXPECT_EQ(paused.g.form.Model.tool, tool);
    EXPECT_FALSE(paused.g.form.panelq.Visible);
    EXPECT_EQ(draws.size(), drawn);

    paused.key(kKeyP);
    EXPECT_FALSE(paused.session.paused());
    EXPECT_FALSE(paused.session.PausedNotice.Visible);
    EXPECT_TRUE(paused.heard());
    for (int s = 0; s < 20; ++s) {
        paused.g.advance(1000);
        twin.g.advance(1000);
        ASSERT_EQ(paused.g.form.MemoBana.text(), twin.g.form.MemoBana.text()) << s;
    }
    EXPECT_GT(draws.size(), drawn + 20); // the computer went on ...
    EXPECT_EQ(draws, twinDraws);         // ... exactly as if never paused
    paused.g.form.Model.rng.requests = nullptr;
    twin.g.form.Model.rng.requests = nullptr;
}

TEST(Session, PauseKeyAndAClickOnTheNoticeResumeAndOtherKeysReachTheWindow) {
    Played p;
    p.start();
    p.key(kKeyPause);
    EXPECT_TRUE(p.session.paused());
    EXPECT_TRUE(p.g.app.timers().paused());
    EXPECT_TRUE(p.g.form.DGCAudio1.paused());
    p.g.clickOn(p.session.PausedText);
    EXPECT_FALSE(p.session.paused());
    EXPECT_FALSE(p.g.app.timers().paused());
    EXPECT_FALSE(p.g.form.DGCAudio1.paused());
    EXPECT_FALSE(p.session.PauseCover.Visible);

    p.key(kKeyPause);
    p.key(kKeyPause);
    EXPECT_FALSE(p.session.paused());

    for (int k : {int('A'), int('Q'), 13, 32, 122 /* F11: the window's own, not the game's */})
        p.key(k);
    EXPECT_FALSE(p.session.paused());
    EXPECT_FALSE(p.g.app.closed());
    p.key(kKeyP);
    p.key(kKeyEscape); // paused by P, Escape still warns first
    EXPECT_FALSE(p.g.app.closed());
    EXPECT_EQ(p.session.PausedHint.Caption.value(), Session::kEscapeHint);
    p.key(kKeyEscape);
    EXPECT_TRUE(p.g.app.closed());
}

// Before the first level, between levels and after Game Over there is nothing to pause.
TEST(Session, BetweenLevelsPDoesNothing) {
    struct Case {
        const char *when;
        void (*reach)(Played &);
    } cases[] = {
        {"before the first level", [](Played &) {}},
        {"after a level won",
         [](Played &p) {
             p.start();
             kv::LevelWon(p.g.form.Model, p.g.form);
             p.g.form.UpdateControls();
         }},
        {"after Game Over",
         [](Played &p) {
             p.start();
             kv::GameOver(p.g.form.Model, p.g.form);
             p.g.form.UpdateControls();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        Played p;
        c.reach(p);
        const uint64_t before = shown(p.g.app.form());
        p.key(kKeyP);
        p.session.focusLost();
        EXPECT_FALSE(p.session.paused());
        EXPECT_FALSE(p.g.app.timers().paused());
        EXPECT_EQ(shown(p.g.app.form()), before);
        p.g.clickOn(p.g.form.panelq); // the next level can still be started
    }
}

TEST(Session, LosingTheFocusPausesWhenThePlayerWantsItAndWaitsForThePlayer) {
    Settings keepGoing;
    keepGoing.pauseOnFocusLoss = false;
    Played off(keepGoing);
    off.start();
    off.session.focusLost();
    EXPECT_FALSE(off.session.paused());

    Played on;
    on.start();
    on.session.focusLost();
    EXPECT_TRUE(on.session.paused());
    on.g.app.activate(); // coming back does not resume on its own
    on.g.advance(5000);
    EXPECT_TRUE(on.session.paused());
    on.session.focusLost();
    on.key(kKeyP);
    EXPECT_FALSE(on.session.paused());
}

// A message box stands above the notice and has the keyboard: P and M wait until it is closed.
TEST(Session, AMessageBoxStandsAboveTheNoticeAndKeepsTheKeys) {
    Played p;
    p.start();
    p.session.focusLost();
    ASSERT_TRUE(p.session.paused());
    p.g.app.showMessage("Error occured, try again");
    const auto &root = p.g.app.form().children();
    const auto at = [&](const Control &c) {
        const Control *top = &c;
        while (top->Parent != &p.g.app.form())
            top = top->Parent;
        return std::find(root.begin(), root.end(), top) - root.begin();
    };
    EXPECT_GT(at(p.g.app.messageBox().Box), at(p.session.PausedNotice));
    p.key(kKeyP);
    p.key(kKeyM);
    EXPECT_TRUE(p.session.paused());
    EXPECT_FALSE(p.g.form.DGCAudio1.muted());
    p.key(13); // Return closes the box
    EXPECT_FALSE(p.g.app.messageOpen());
    p.key(kKeyP);
    EXPECT_FALSE(p.session.paused());
}

// M mutes and unmutes, and the file remembers it; what the command line changed for this run
// is not written.
TEST(Session, MuteIsHeardAtOnceAndRememberedWithoutTheRunsOwnOptions) {
    test::TempDir cfg;
    const auto file = cfg.path() / "kelvarn" / "kelvarn.ini";
    Settings saved;
    saved.volume = 80;
    Settings run = saved;
    run.display.fullscreen = false; // --windowed
    Played p(run, saved, file);
    EXPECT_EQ(p.g.form.DGCAudio1.volume(), 80);
    p.g.form.DGCAudio1.LoopSound(3);
    EXPECT_TRUE(p.heard());

    p.key(kKeyM);
    EXPECT_TRUE(p.g.form.DGCAudio1.muted());
    // The host is told of each settings file written.
    EXPECT_EQ(p.g.host.writes, 1);
    p.heard(); // the glide down
    EXPECT_FALSE(p.heard());
    Settings expected = saved;
    expected.mute = true;
    EXPECT_EQ(loadSettings(file).settings, expected);
    EXPECT_EQ(loadSettings(file).problem, "");

    p.key(kKeyM);
    EXPECT_FALSE(p.g.form.DGCAudio1.muted());
    EXPECT_TRUE(p.heard());
    EXPECT_EQ(loadSettings(file).settings, saved);

    // The switch to full screen is the player's: remembered, with the file's own scale.
    DisplayMode full = run.display;
    full.fullscreen = true;
    full.scale = ScaleMode::Integer; // as --scale integer would have made it
    p.session.displayModeChanged(full);
    EXPECT_EQ(loadSettings(file).settings, saved);
    full.fullscreen = false;
    p.session.displayModeChanged(full);
    expected = saved;
    expected.display.fullscreen = false;
    EXPECT_EQ(loadSettings(file).settings, expected);
    EXPECT_TRUE(p.reports.empty());
}

TEST(Session, MutedFromTheStartAndASettingsFileThatCannotBeWrittenIsReportedOnce) {
    test::TempDir cfg;
    std::filesystem::create_directories(cfg.path() / "kelvarn.ini" / "inside");
    Settings muted;
    muted.mute = true;
    Played p(muted, muted, cfg.path() / "kelvarn.ini");
    EXPECT_TRUE(p.g.form.DGCAudio1.muted());
    p.heard(); // the test game was activated before its session: the tune glides down
    p.g.form.DGCAudio1.LoopSound(3);
    EXPECT_FALSE(p.heard());
    p.key(kKeyM);
    p.key(kKeyM);
    p.key(kKeyM);
    EXPECT_EQ(p.reports.size(), 1u);
    EXPECT_EQ(p.g.host.writes, 0); // a file not written is not stored
    EXPECT_EQ(p.reports[0].rfind("settings not saved: ", 0), 0u) << p.reports[0];
    EXPECT_TRUE(p.g.form.DGCAudio1.muted() != muted.mute); // the game goes on with the change
}

} // namespace
