// SPDX-License-Identifier: GPL-3.0-or-later
// The replays a player keeps: a level played through the real mouse routing and keys, with a
// pause, recorded by the game and then checked as `--replay FILE --verify` checks it; a file
// changed or cut is refused, one whose input came at another time plays to another end.
#include "app/replay.h"
#include "app/replay_recorder.h"
#include "app/session.h"
#include "model/constants.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kv;

namespace {

std::vector<std::filesystem::path> replaysIn(const std::filesystem::path &folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".replay")
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

int verify(const std::filesystem::path &file, std::string *said = nullptr) {
    std::ostringstream out, err;
    const int rc = VerifyReplayFile(file.string(), out, err);
    if (said)
        *said = out.str() + err.str();
    return rc;
}

std::string reseal(std::string bytes) {
    ReplayFile r;
    // Everything up to the end line is the replay; the digest is made anew for it.
    const size_t end = bytes.rfind("\nend ");
    const std::string head = bytes.substr(0, end + 1);
    Fnv64 d;
    const std::string tail = bytes.substr(end + 1, bytes.find('\n', end + 1) - end);
    d.add(head.data(), head.size());
    d.add(tail.data(), tail.size());
    return head + tail + "digest " + Hex64(d.h) + "\n";
}

// A game with the recorder and the session as the program has them, two levels beside it.
struct RecordedGame {
    test::Game g{true, 4242};
    Session session{g.form, Settings{}, Settings{}, {}};
    std::unique_ptr<ReplayRecorder> recorder;
    RecordedGame() {
        g.dir.write("b1.qwe", test::shippedLevel(1));
        g.dir.write("b2.qwe", test::shippedLevel(2));
        recorder = std::make_unique<ReplayRecorder>(g.form, g.dir.path() / "replays");
        recorder->attach(session); // as the program has them
    }
    // Builds and fires at random points for `ms` of play, at uneven times.
    void play(int64_t ms, uint64_t seed) {
        RandomSource pick(seed);
        const char *tools[] = {"buttwall", "buttindustry", "butthouse"};
        for (int64_t t = 0; t < ms;) {
            const int x = pick.Random(750), y = pick.Random(365);
            g.moveOver(g.form.musyta, x, y);
            if (pick.Random(3) == 0)
                g.clickOn(g.form.musyta, x, y);
            if (pick.Random(8) == 0) {
                Control *tool[] = {&g.form.buttwall, &g.form.buttindustry, &g.form.butthouse};
                g.clickOn(*tool[pick.Random(3)], 20, 10);
            }
            (void)tools;
            const int wait = 37 + pick.Random(900);
            g.advance(wait);
            t += wait;
        }
    }
};

TEST(ReplayRecord, ALevelPlayedVerifiesAndAChangedTimeOrACutFileDoesNot) {
    std::filesystem::path file;
    {
        RecordedGame game;
        test::Game &g = game.g;
        g.clickOn(g.form.buttnew); // New Game: level 1
        ASSERT_TRUE(g.form.Model.playing);
        ASSERT_TRUE(game.recorder->recording());
        game.play(20000, 7);
        g.app.keyDown(kKeyP); // paused: the timers hold their time left
        ASSERT_TRUE(game.session.paused());
        g.advance(3333);
        g.clickOn(game.session.PausedText, 5, 5); // resumes; not an input of the rules'
        ASSERT_FALSE(game.session.paused());
        game.play(15000, 8);
        // The session's own keys play back as they were taken: a tool key, and an Escape that
        // pauses (the next P resumes).
        g.app.keyDown(kKey2);
        ASSERT_EQ(g.form.Model.tool, Tool::Industry);
        game.play(6000, 9);
        g.app.keyDown(kKeyEscape);
        ASSERT_TRUE(game.session.paused());
        g.advance(1200);
        g.app.keyDown(kKeyP);
        ASSERT_FALSE(game.session.paused());
        game.play(6000, 10);
        file = game.recorder->file();
        // The game goes on; the replay is written when the program ends.
        const std::string copy = (g.dir.path() / "kept.replay").string();
        game.recorder.reset();
        std::filesystem::copy_file(file, copy);
        file = copy;
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::copy_file(copy,
                                   std::filesystem::temp_directory_path() /
                                       ("kelvarn-replay-test-" + std::to_string(getpid())),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    file = std::filesystem::temp_directory_path() /
           ("kelvarn-replay-test-" + std::to_string(getpid()));
    std::string said;
    EXPECT_EQ(verify(file, &said), 0) << said;
    EXPECT_NE(said.find("level 1, "), std::string::npos) << said;

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ReplayFile r = ReadReplay(bytes);
    ASSERT_GT(r.events.size(), 30u);
    bool paused = false;
    for (const ReplayEvent &e : r.events)
        paused = paused || e.kind == ReplayEvent::Kind::Pause;
    EXPECT_TRUE(paused);
    for (const ReplayEvent &e : r.events)
        EXPECT_NE(e.control, "PausedText");

    // One byte of an input's time: the first board click half a second later.
    const size_t click = bytes.find(" click musyta ", bytes.find("\n0 ") + 1);
    ASSERT_NE(click, std::string::npos);
    const size_t lineAt = bytes.rfind('\n', click) + 1;
    std::string changed = bytes;
    changed[lineAt] = changed[lineAt] == '9' ? '1' : static_cast<char>(changed[lineAt] + 1);
    auto writeAndVerify = [&](const std::string &b) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << b;
        return verify(file, &said);
    };
    EXPECT_EQ(writeAndVerify(changed), 2) << said; // its digest no longer matches
    EXPECT_NE(said.find("digest"), std::string::npos) << said;
    // A shot at the computer's half made later, just before the next input, and the file sealed
    // anew as if it had been recorded so: it plays to another end.
    ReplayFile later = r;
    size_t shot = 0;
    int64_t gap = 0;
    for (size_t i = 0; i + 1 < later.events.size(); ++i)
        if (later.events[i].kind == ReplayEvent::Kind::Click &&
            later.events[i].control == "musyta" && later.events[i].x > 400 &&
            later.events[i + 1].time - later.events[i].time > gap)
            shot = i, gap = later.events[i + 1].time - later.events[i].time;
    ASSERT_GT(gap, 300);
    later.events[shot].time = later.events[shot + 1].time;
    EXPECT_EQ(writeAndVerify(WriteReplay(later)), 1) << said;
    EXPECT_NE(said.find("DIFFERS"), std::string::npos) << said;
    // Cut anywhere: refused.
    for (size_t cut : {bytes.size() / 3, bytes.size() - 30, bytes.size() - 1}) {
        EXPECT_EQ(writeAndVerify(bytes.substr(0, cut)), 2) << cut;
    }
    EXPECT_EQ(writeAndVerify(bytes), 0) << said;
    std::filesystem::remove(file);
}

// A level start ends the recording of the level before and begins its own; both play back.
TEST(ReplayRecord, EachLevelStartedHasAFileOfItsOwn) {
    RecordedGame game;
    test::Game &g = game.g;
    g.clickOn(g.form.buttnew);
    game.play(8000, 11);
    g.clickOn(g.form.buttsave, 20, 10);
    g.clickOn(g.form.buttyes, 10, 10);
    game.play(6000, 12);
    g.clickOn(g.form.buttload, 20, 10);
    g.clickOn(g.form.buttyes, 10, 10); // the saved game: a level start
    ASSERT_TRUE(g.form.Model.playing);
    game.play(9000, 13);
    game.recorder.reset();
    const auto files = replaysIn(g.dir.path() / "replays");
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::string> keep;
    for (const auto &f : files) {
        std::ifstream in(f, std::ios::binary);
        keep.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Verified elsewhere than the game's folder, which the replay must not need.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    for (size_t i = 0; i < keep.size(); ++i) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("kelvarn-level-" + std::to_string(getpid()) + "-" + std::to_string(i));
        std::ofstream(path, std::ios::binary) << keep[i];
        std::string said;
        EXPECT_EQ(verify(path, &said), 0) << said;
        std::filesystem::remove(path);
    }
    EXPECT_NE(keep[1].find("\nlevel 0\n"), std::string::npos); // the saved game, b0.qwe
}

TEST(ReplayRecord, KeepsTheNewestFifty) {
    RecordedGame game;
    const auto folder = game.g.dir.path() / "replays";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 55; ++i)
        std::ofstream(folder / ("2000010" + std::to_string(i % 10) + "-0000" +
                                std::to_string(10 + i) + "-level1.replay"))
            << "old";
    game.g.clickOn(game.g.form.buttnew);
    const auto files = replaysIn(folder);
    ASSERT_EQ(files.size(), ReplayRecorder::kKept);
    EXPECT_EQ(files.back(), game.recorder->file()); // the new one sorts last and stays
    EXPECT_FALSE(std::filesystem::exists(folder / "20000100-000010-level1.replay"));
}

// Files that are no replay of this game: each refused with a line that says why.
TEST(ReplayRecord, RefusesWhatIsNoReplayOfTheseRules) {
    ReplayFile r;
    r.rules = rules::kRulesVersion;
    r.fresh = true;
    r.seed = 3;
    r.events = {{10, ReplayEvent::Kind::Wait, {}, 0, 0}};
    r.endTime = 10;
    const std::string good = WriteReplay(r);
    EXPECT_NO_THROW(ReadReplay(good));
    ReplayFile other = r;
    other.rules = rules::kRulesVersion + 1;
    try {
        ReadReplay(WriteReplay(other));
        FAIL() << "another rules version was read";
    } catch (const ReplayRulesError &e) {
        EXPECT_NE(std::string(e.what()).find("rules version"), std::string::npos);
    }
    auto bad = [&](std::string edit) {
        SCOPED_TRACE(edit);
        EXPECT_THROW(ReadReplay(reseal(edit)), ReplayFormatError);
    };
    std::string s = good;
    bad(s.replace(s.find("replay 1"), 8, "replay 2"));
    s = good;
    bad(s.replace(s.find("10 wait"), 7, "10 jump"));
    s = good;
    bad(s.replace(s.find("end 10"), 6, "end 9")); // ends before its last input
    s = good;
    bad(s.insert(s.find("10 wait"), "20 wait\n")); // time runs back
    s = good;
    bad(s.insert(s.find("10 wait"), "5 click no/such 1 1\n"));
    EXPECT_THROW(ReadReplay("PK\x03\x04"), ReplayFormatError);
    // A control the game lacks is refused before anything plays.
    s = good;
    s = reseal(s.insert(s.find("10 wait"), "5 click NoSuchControl 1 1\n"));
    const ReplayFile named = ReadReplay(s);
    EXPECT_THROW(ReplayPlayer{named}, ReplayFormatError);
}

// The line that says why quotes the file where it helps; a terminal's escape sequence or any
// other byte that is not printable ASCII is shown as \xNN, never written out as it stands.
TEST(ReplayRecord, ARefusalQuotesTheFileOnlyInPrintableText) {
    ReplayFile r;
    r.rules = rules::kRulesVersion;
    r.fresh = true;
    r.events = {{10, ReplayEvent::Kind::Wait, {}, 0, 0}};
    r.endTime = 10;
    const std::string good = WriteReplay(r);
    const struct {
        const char *at, *with, *shown;
    } cases[] = {{"10 wait", "\x1b]2;x\a10 wait", "\\x1b]2;x\\x07"},
                 {"10 wait",
                  "1\x9b"
                  "0 wait",
                  "1\\x9b0"},
                 {"10 wait", "10 w\xc3\xa4it", "10 w\\xc3\\xa4it"}};
    for (const auto &c : cases) {
        std::string s = good;
        s.replace(s.find(c.at), std::string(c.at).size(), c.with);
        try {
            ReadReplay(reseal(s));
            FAIL() << c.shown << " was read";
        } catch (const ReplayFormatError &e) {
            const std::string why = e.what();
            EXPECT_NE(why.find(c.shown), std::string::npos) << why;
            for (char ch : why)
                EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 &&
                            static_cast<unsigned char>(ch) < 0x7f)
                    << why;
        }
    }
}

} // namespace

namespace {

// The window's loop may come to an input while a timer is already due: the timer runs first,
// at its deadline on the timers' clock, as a replay's clock runs it.
TEST(ReplayClock, AnInputRunsTheTimersDueBeforeIt) {
    HeadlessHost host;
    Application app{host};
    TimerSet &timers = app.timers();
    Timer t(timers, "t", 500);
    std::vector<std::string> seen;
    std::vector<int64_t> at;
    t.OnTimer = [&] {
        seen.push_back("timer");
        at.push_back(timers.now());
    };
    Image target{"target"};
    target.setBounds(0, 0, 10, 10);
    target.OnClick = [&] { seen.push_back("click"); };
    app.form().add(target);
    app.resize(100, 100);
    t.setEnabled(true);
    host.now = 730; // late for the deadline at 500
    app.click(5, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"timer", "click"}));
    EXPECT_EQ(at, (std::vector<int64_t>{500}));
    EXPECT_EQ(t.deadline(), 1000); // counted from its deadline, not from the late loop
    app.form().remove(target);
}

} // namespace

namespace {

// A program that is killed leaves the recording as it was last written, every few seconds
// after an input: that file, too, ends as recorded.
TEST(ReplayRecord, TheFileAProgramLeavesWhenItIsKilledVerifies) {
    const std::filesystem::path kept =
        std::filesystem::temp_directory_path() / ("kelvarn-killed-" + std::to_string(getpid()));
    {
        RecordedGame game;
        test::Game &g = game.g;
        g.clickOn(g.form.buttnew);
        ASSERT_TRUE(game.recorder->recording());
        game.play(27000, 11);
        // As the disk holds it now, before the recorder ends it.
        std::filesystem::copy_file(game.recorder->file(), kept,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string said;
    EXPECT_EQ(verify(kept, &said), 0) << said;
    std::filesystem::remove(kept);
}

} // namespace
