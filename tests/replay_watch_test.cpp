// SPDX-License-Identifier: GPL-3.0-or-later
// Replays watched in the game's window: whatever the speed, the pauses, the steps and however
// the window's wakes fall, a watched replay ends exactly as recorded; the player's own clicks
// and keys do not reach the game meanwhile; a player who takes over goes on from the model and
// the rest is recorded as a replay that verifies; the line under the level-end panel watches
// the level just played.
#include "app/replay_recorder.h"
#include "app/replay_watch.h"
#include "app/session.h"
#include "app/watch_again.h"
#include "model/constants.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kv;

namespace {

const std::string kGolden = std::string(KELVARN_SOURCE_DIR) + "/tests/replays/";

ReplayFile golden(const std::string &name) {
    return ReadReplayFile(kGolden + name + ".replay");
}

int verify(const std::filesystem::path &file, std::string *said = nullptr) {
    std::ostringstream out, err;
    const int rc = VerifyReplayFile(file.string(), out, err);
    if (said)
        *said = out.str() + err.str();
    return rc;
}

// The window's wakes: each `gap` ms of the wall clock, with a pause, a step and speed changes
// at the given wakes.
struct Wakes {
    const char *name;
    int speed;
    int64_t gap;
    int pauseAt, resumeAt; // wake numbers; -1: never
    int stepsAt;           // steps taken while paused at this wake (0: none)
};

void watchToTheEnd(ReplayWatch &w, test::Game &g, const Wakes &k) {
    w.setSpeed(k.speed);
    int64_t wall = 1000;
    for (int n = 0; w.watching() && !w.ended() && n < 200000; ++n) {
        if (n == k.pauseAt)
            w.togglePause();
        if (n == k.pauseAt && k.stepsAt > 0)
            for (int s = 0; s < k.stepsAt; ++s)
                w.step();
        if (n == k.resumeAt && w.paused())
            w.togglePause();
        // The player's mouse wanders over the board and clicks meanwhile: nothing of it counts.
        if (n % 7 == 3) {
            g.moveOver(g.form.musyta, (n * 37) % 700, (n * 13) % 350);
            g.clickOn(g.form.musyta, (n * 53) % 700, (n * 29) % 350);
            g.clickOn(g.form.buttwall);
        }
        // Uneven: a slow frame now and then.
        wall += k.gap + (n % 11 == 0 ? 3 * k.gap : 0);
        w.wake(wall);
    }
}

} // namespace

class ReplayWatchGolden : public ::testing::TestWithParam<std::tuple<const char *, Wakes>> {};

TEST_P(ReplayWatchGolden, EndsAsRecordedWhateverTheSpeedAndTheWakes) {
    const auto &[name, wakes] = GetParam();
    test::Game g(true, 99);
    // Another game went on before: the watch starts a new one as the program does.
    g.dir.write("b1.qwe", test::shippedLevel(1));
    g.clickOn(g.form.buttnew);
    g.advance(4321);
    g.clickOn(g.form.musyta, 100, 100);
    ReplayWatch w(g.form, g.host);
    const ReplayFile r = golden(name);
    w.watch(r);
    ASSERT_TRUE(w.watching());
    watchToTheEnd(w, g, wakes);
    ASSERT_TRUE(w.ended()) << w.position() << " of " << w.length();
    EXPECT_EQ(Hex64(ModelDigest(g.form.Model)), Hex64(r.endModel));
    EXPECT_FALSE(g.app.closed());
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayWatchGolden,
                         ::testing::Combine(::testing::Values("level01", "level03", "edges",
                                                              "no-gold", "final"),
                                            ::testing::Values(Wakes{"1x", 1, 16, -1, -1, 0},
                                                              Wakes{"2x", 2, 33, 40, 90, 0},
                                                              Wakes{"4x", 4, 16, 100, 101, 25},
                                                              Wakes{"8x", 8, 7, 5, 300, 60},
                                                              Wakes{"8xslow", 8, 250, -1, -1, 0})),
                         [](const auto &p) {
                             std::string n = std::string(std::get<0>(p.param)) + "_" +
                                             std::get<1>(p.param).name;
                             for (char &c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

// The clock: k times the wall clock's time, no more than kMostPerWakeMs of it at once; held
// while paused; a step goes to the next input and waits there.
TEST(ReplayWatch, TheReplaysClockRunsAtItsSpeedAndHoldsWhilePaused) {
    test::Game g;
    ReplayWatch w(g.form, g.host);
    const ReplayFile r = golden("level02");
    w.watch(r);
    w.wake(10000); // the first wake only sets the wall clock's mark
    EXPECT_EQ(w.position(), 0);
    struct Case {
        int speed;
        int64_t wallGap;
        int64_t moves;
    } cases[] = {{1, 40, 40}, {2, 40, 80}, {4, 50, 200}, {8, 30, 240}, {8, 5000, 800}, {1, 0, 0}};
    int64_t wall = 10000;
    for (const Case &c : cases) {
        w.setSpeed(c.speed);
        const int64_t before = w.position();
        wall += c.wallGap;
        w.wake(wall);
        EXPECT_EQ(w.position() - before, c.moves) << c.speed << "x after " << c.wallGap;
        EXPECT_EQ(w.speed(), c.speed);
    }
    w.setSpeed(3); // not one of the speeds: the speed stays
    EXPECT_EQ(w.speed(), 1);
    w.togglePause();
    const int64_t held = w.position();
    wall += 500;
    w.wake(wall);
    EXPECT_EQ(w.position(), held);
    // A step: to the next input's time, played, and still paused.
    size_t next = 0;
    while (r.events[next].time <= held)
        ++next;
    w.step();
    EXPECT_TRUE(w.paused());
    EXPECT_EQ(w.position(), r.events[next].time);
    EXPECT_EQ(w.waitMs(123), -1); // paused: the window waits for the player
    w.togglePause();
    EXPECT_EQ(w.waitMs(123), ReplayWatch::kWakeMs);
}

// While watching, the player's keys are the watch's and the mouse reaches only the bar.
TEST(ReplayWatch, ThePlayersInputsReachOnlyTheBarUntilTheyTakeOver) {
    test::Game g;
    ReplayWatch w(g.form, g.host);
    w.watch(golden("level01"));
    int64_t wall = 0;
    w.wake(wall);
    for (int i = 0; i < 5000 && !g.form.Model.playing; ++i) {
        wall += 100;
        w.wake(wall);
    }
    ASSERT_TRUE(g.form.Model.playing);
    w.togglePause();
    const uint64_t before = ModelDigest(g.form.Model);
    g.app.keyDown(kKey3); // a speed, not the House tool
    EXPECT_EQ(w.speed(), 4);
    g.app.keyDown(kKeyP);
    EXPECT_FALSE(w.paused());
    g.app.keyDown(kKeySpace);
    EXPECT_TRUE(w.paused());
    g.moveOver(g.form.musyta, 300, 200);
    g.clickOn(g.form.musyta, 300, 200);
    g.clickOn(g.form.butthouse);
    g.clickOn(g.form.buttnew);
    EXPECT_EQ(ModelDigest(g.form.Model), before);
    // The bar's buttons by the mouse.
    g.clickOn(w.SpeedButtons[1]);
    EXPECT_EQ(w.speed(), 2);
    g.clickOn(w.PauseButton);
    EXPECT_FALSE(w.paused());
    g.clickOn(w.PauseButton);
    EXPECT_TRUE(w.paused());
    const int64_t at = w.position();
    g.clickOn(w.StepButton);
    EXPECT_GT(w.position(), at);
    g.clickOn(w.TakeOverButton);
    EXPECT_FALSE(w.watching());
    EXPECT_FALSE(w.Bar.Visible);
    // The game is the player's again: the tool and the board take the clicks.
    ASSERT_TRUE(g.form.Model.playing);
    g.clickOn(g.form.butthouse);
    EXPECT_EQ(g.form.Model.tool, Tool::House);
    g.app.keyDown(kKeyEscape); // the window's own key again
    EXPECT_TRUE(g.app.closed());
}

namespace {

// A game as the program has it: the session, the recorder, the watch and the line under the
// level-end panel, two levels beside it.
struct WatchedGame {
    test::Game g{true, 4242};
    Session session{g.form, Settings{}, Settings{}, {}};
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<ReplayWatch> watch;
    std::unique_ptr<WatchAgain> again;
    std::vector<std::string> watched;
    WatchedGame() {
        g.dir.write("b1.qwe", test::shippedLevel(1));
        g.dir.write("b2.qwe", test::shippedLevel(2));
        recorder = std::make_unique<ReplayRecorder>(g.form, g.dir.path() / "replays");
        recorder->attach(session); // as the program has them
        watch = std::make_unique<ReplayWatch>(g.form, g.host);
        watch->session = &session;
        watch->recorder = recorder.get();
        again =
            std::make_unique<WatchAgain>(g.form, *recorder, [this] { return watch->watching(); });
        g.form.WatchReplay = [this](const std::string &file) {
            watched.push_back(file);
            watch->watch(ReadReplayFile(file));
            return true;
        };
    }
    ~WatchedGame() {
        g.form.WatchReplay = nullptr;
        again.reset();
        watch.reset();
        recorder.reset();
    }
    // Builds and fires at random points for `ms` of play, with a pause and a tool key.
    void play(int64_t ms, uint64_t seed) {
        RandomSource pick(seed);
        for (int64_t t = 0; t < ms;) {
            const int x = pick.Random(750), y = pick.Random(365);
            g.moveOver(g.form.musyta, x, y);
            if (pick.Random(3) == 0)
                g.clickOn(g.form.musyta, x, y);
            if (pick.Random(8) == 0) {
                Control *tool[] = {&g.form.buttwall, &g.form.buttindustry, &g.form.butthouse};
                g.clickOn(*tool[pick.Random(3)], 20, 10);
            }
            if (pick.Random(40) == 0) {
                g.app.keyDown(kKeyP);
                g.advance(700);
                g.app.keyDown(kKeyP);
            }
            const int wait = 37 + pick.Random(900);
            g.advance(wait);
            t += wait;
        }
    }
};

std::string bytesOf(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// A player's recording watched in the same game, mid-level, with the session: it ends as
// recorded; taken over halfway, the rest is the player's and is recorded as a replay that
// holds the recording's start and inputs so far, and verifies.
TEST(ReplayWatch, APlayersLevelWatchedEndsAsRecordedAndTakenOverRecordsTheRest) {
    WatchedGame wg;
    test::Game &g = wg.g;
    g.clickOn(g.form.buttnew);
    ASSERT_TRUE(wg.recorder->recording());
    wg.play(30000, 5);
    g.app.keyDown(kKey2);
    wg.play(10000, 6);
    wg.recorder->close();
    const std::filesystem::path first = wg.recorder->file();
    const ReplayFile recorded = ReadReplayFile(first.string());
    ASSERT_TRUE(recorded.session);
    ASSERT_GT(recorded.events.size(), 40u);

    // Watched to its end at 8x: the model as recorded, and nothing new recorded meanwhile.
    ASSERT_TRUE(g.form.WatchReplay(first.string()));
    watchToTheEnd(*wg.watch, g, Wakes{"8x", 8, 16, 20, 30, 3});
    ASSERT_TRUE(wg.watch->ended());
    EXPECT_EQ(Hex64(ModelDigest(g.form.Model)), Hex64(recorded.endModel));
    EXPECT_FALSE(wg.recorder->recording());

    // Again, taken over halfway through.
    wg.watch->watch(recorded);
    int64_t wall = 0;
    wg.watch->setSpeed(4);
    while (wg.watch->position() < recorded.endTime / 2 && !wg.watch->ended()) {
        wall += 20;
        wg.watch->wake(wall);
    }
    const size_t played = [&] {
        size_t n = 0;
        while (n < recorded.events.size() && recorded.events[n].time <= wg.watch->position())
            ++n;
        return n;
    }();
    wg.watch->takeOver();
    ASSERT_TRUE(wg.recorder->recording());
    const std::filesystem::path continued = wg.recorder->file();
    EXPECT_NE(continued, first);
    wg.play(8000, 11);
    wg.recorder->close();
    std::string said;
    EXPECT_EQ(verify(continued, &said), 0) << said;
    const ReplayFile cont = ReadReplayFile(continued.string());
    ASSERT_GT(cont.events.size(), played);
    for (size_t i = 0; i < played; ++i) {
        EXPECT_EQ(cont.events[i].time, recorded.events[i].time) << i;
        EXPECT_EQ(cont.events[i].control, recorded.events[i].control) << i;
    }
    EXPECT_EQ(cont.state, recorded.state);
    EXPECT_EQ(cont.files, recorded.files);
    // The first recording is left as it was.
    EXPECT_EQ(verify(first, &said), 0) << said;
}

// The line under the level-end panel: there while the panel takes clicks after a level that was
// recorded, not over a question, the help or a replay; a click watches that level from its start.
TEST(ReplayWatch, TheLevelEndPanelOffersTheLevelJustPlayed) {
    WatchedGame wg;
    test::Game &g = wg.g;
    Label &line = wg.again->Line;
    g.form.UpdateControls();
    EXPECT_FALSE(line.Visible); // the first panel: nothing played yet
    // A level the player loses at the computer's first turn: no cannon of theirs.
    test::LevelMap m;
    m.put(25, 5, "3").put(25, 7, "3").put(28, 3, "P");
    m.cannon(27, 45, 'A', 'B').put(28, 40, "G");
    g.dir.write("b1.qwe", test::levelText("1", m.rows));
    g.clickOn(g.form.buttnew);
    ASSERT_TRUE(g.form.Model.playing);
    g.moveOver(g.form.musyta, 200, 200);
    EXPECT_FALSE(line.Visible); // in play
    for (int i = 0; i < 100 && g.form.Model.playing; ++i) {
        g.advance(97);
        g.moveOver(g.form.musyta, 100 + i, 200);
    }
    ASSERT_FALSE(g.form.Model.playing);
    ASSERT_EQ(g.form.Model.panel.text, "Game Over");
    EXPECT_TRUE(line.Visible);
    struct Case {
        const char *what;
        bool answers, help, visible;
    } cases[] = {{"the panel", false, false, true},
                 {"a question", true, false, false},
                 {"the help over it", false, true, false}};
    for (const Case &c : cases) {
        g.form.Model.panel.answersShown = c.answers;
        g.form.Model.helpShown = c.help;
        g.form.UpdateControls();
        EXPECT_EQ(line.Visible.value(), c.visible) << c.what;
    }
    g.form.Model.panel.answersShown = false;
    g.form.Model.helpShown = false;
    g.form.UpdateControls();
    const uint64_t atPanel = ModelDigest(g.form.Model);
    const std::filesystem::path file = wg.recorder->file();
    g.clickOn(line);
    ASSERT_EQ(wg.watched.size(), 1u);
    EXPECT_EQ(wg.watched[0], file.string());
    ASSERT_TRUE(wg.watch->watching());
    EXPECT_FALSE(line.Visible);
    // The replay plays the level from its start and ends at the panel as it stood.
    EXPECT_TRUE(g.form.Model.playing);
    watchToTheEnd(*wg.watch, g, Wakes{"4x", 4, 16, -1, -1, 0});
    EXPECT_EQ(Hex64(ModelDigest(g.form.Model)), Hex64(atPanel));
    EXPECT_TRUE(wg.watch->ended());
    EXPECT_NE(bytesOf(file).find("\nsession 1\n"), std::string::npos);
    // Taken over at its end: the panel is the player's again, and so is the line under it, for
    // the level as now recorded anew.
    g.app.keyDown('T');
    EXPECT_FALSE(wg.watch->watching());
    EXPECT_TRUE(line.Visible);
    EXPECT_NE(wg.recorder->file(), file);
}

// A replay the watch cannot play here is refused before anything changes; the game goes on.
TEST(ReplayWatch, RefusesAReplayThatNeedsWhatThisGameDoesNotHave) {
    WatchedGame wg;
    test::Game &g = wg.g;
    g.clickOn(g.form.buttnew);
    wg.play(3000, 1);
    ASSERT_TRUE(g.form.Model.playing);
    const uint64_t before = ModelDigest(g.form.Model);
    ReplayFile unknown = golden("level01");
    unknown.session = true;
    unknown.events.push_back({unknown.endTime, ReplayEvent::Kind::Click, "NoSuchControl", 1, 1});
    ReplayFile noSession = golden("level01");
    for (const ReplayFile &r : {unknown, noSession}) {
        EXPECT_THROW(wg.watch->watch(r), ReplayFormatError);
        EXPECT_FALSE(wg.watch->watching());
        EXPECT_EQ(ModelDigest(g.form.Model), before);
        EXPECT_TRUE(wg.recorder->recording());
    }
    g.clickOn(g.form.buttwall);
    EXPECT_EQ(g.form.Model.tool, Tool::Wall);
}

// The window's clock while a replay is watched: the wall clock's until steered, then only what
// the watch sets, and from there on with the wall clock again, never back.
TEST(ReplayWatch, TheSteeredClockGoesOnFromWhereTheReplayLeftIt) {
    HeadlessHost wall;
    wall.now = 5000;
    SteeredHost clock(wall);
    EXPECT_EQ(clock.nowMs(), 5000);
    wall.now = 5200;
    EXPECT_EQ(clock.nowMs(), 5200);
    clock.steer();
    EXPECT_TRUE(clock.steered());
    wall.now = 9000; // the wall clock runs on; the steered clock does not follow it
    EXPECT_EQ(clock.nowMs(), 5200);
    clock.now = 5200 + 32000; // a replay at 8x for 4 s
    EXPECT_EQ(clock.nowMs(), 37200);
    clock.release();
    EXPECT_EQ(clock.nowMs(), 37200);
    wall.now = 9250;
    EXPECT_EQ(clock.nowMs(), 37450);
    // Steered and given back again, shorter than before: still never back.
    clock.steer();
    clock.now += 100;
    clock.release();
    wall.now = 9260;
    EXPECT_EQ(clock.nowMs(), 37560);
    // The rest is the real host's.
    clock.reportCause("kelvarn: a line");
    clock.messageRaised("a box");
    ASSERT_EQ(wall.causes.size(), 1u);
    ASSERT_EQ(wall.messages.size(), 1u);
    EXPECT_EQ(wall.messages[0], "a box");
}
