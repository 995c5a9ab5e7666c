// SPDX-License-Identifier: GPL-3.0-or-later
// Golden replays: a seed, a level and a script of mouse moves, clicks, keys and clock steps,
// played through the real mouse routing and the timers as the event loop fires them, against
// the state recorded after every step. A change in any rule, or in the order or bounds of the
// random draws, shows as the first step whose state differs.
//
// tests/replays/NAME.replay holds the replay (docs/replay-format.md), NAME.expected the state after
// each step and the whole map text at the end; tests/replays/levels/ the level files they start
// from (copies, so that a new design of the shipped levels leaves the replays as they are).
//
// Recording, after a change that is meant to change the rules:
//   KELVARN_RECORD_REPLAYS=expected  re-records the .expected files from the scripts, and the
//                                    end of each replay (the model it ends with);
//   KELVARN_RECORD_REPLAYS=scripts   also makes new scripts with the scripted player below.
// then run build/kelvarn_tests --gtest_filter='Replay*' and review the diff.
#include "app/replay.h"
#include "model/constants.h"
#include "shell/replay_file.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace kv;

namespace {

const std::string kReplayDir = std::string(KELVARN_SOURCE_DIR) + "/tests/replays/";

struct ReplayCase {
    const char *name;
    const char *level; // in tests/replays/levels/
    uint64_t seed;
    int minutes; // of virtual time, for a new script
};

// Every shipped level (as it stood when recorded) and a few edges: many computer cannons with
// loose industry that crumbles, rows longer than the board with lines after row 30, a
// computer that starts without its gold house, and the last level won ("You Won!").
const ReplayCase kReplays[] = {
    {"level01", "shipped-b1.qwe", 101, 4}, {"level02", "shipped-b2.qwe", 102, 4},
    {"level03", "shipped-b3.qwe", 103, 4}, {"level04", "shipped-b4.qwe", 104, 4},
    {"level05", "shipped-b5.qwe", 105, 4}, {"level06", "shipped-b6.qwe", 106, 4},
    {"level07", "shipped-b7.qwe", 107, 4}, {"level08", "shipped-b8.qwe", 108, 4},
    {"level09", "shipped-b9.qwe", 109, 4}, {"level10", "shipped-b10.qwe", 110, 4},
    {"industry", "industry.qwe", 201, 3},  {"edges", "edges.qwe", 202, 3},
    {"no-gold", "no-gold.qwe", 203, 3},    {"final", "final.qwe", 204, 3},
};

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string &path, const std::string &data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

// The replays' own digest, with a number added as its bytes.
struct Fnv : Fnv64 {
    using Fnv64::add;
    void add(int v) { add(&v, sizeof v); }
};

std::string stepText(const ReplayEvent &e) {
    std::string s = WriteReplay(ReplayFile{1, false, 0, 0, {}, {}, {e}, e.time, 0});
    const size_t at = s.find("\n" + std::to_string(e.time) + " ");
    return s.substr(at + 1, s.find('\n', at + 1) - at - 1);
}

// A golden replay is a replay file as the game records one: a new game with its seed, the
// level files it reaches beside it (its own level as the saved game b0.qwe, which the script
// loads first), and its inputs with their times.
ReplayFile newReplay(const ReplayCase &replay) {
    ReplayFile r;
    r.rules = rules::kRulesVersion;
    r.fresh = true;
    r.seed = replay.seed;
    r.files.emplace_back("b0.qwe", readFile(kReplayDir + "levels/" + replay.level));
    for (int k = 1; k <= 10; ++k)
        r.files.emplace_back(
            "b" + std::to_string(k) + ".qwe",
            readFile(kReplayDir + "levels/shipped-b" + std::to_string(k) + ".qwe"));
    return r;
}

// The replay played as the game plays it (ReplayPlayer: the real mouse routing, the timers as
// the event loop fires them), watched after every step.
class ReplayGame {
  public:
    explicit ReplayGame(const ReplayFile &r) : p(r) {
        p.form.Model.rng.requests = &draws_;
        p.form.SoundRequests = &sounds_;
    }
    ~ReplayGame() {
        p.form.Model.rng.requests = nullptr;
        p.form.SoundRequests = nullptr;
    }

    void apply(const ReplayEvent &st) { p.play(st); }

    // What the rules decide, in one line: the map, each cell's marks and the picture its tile
    // shows, the counters, the game state, every random draw so far (their bounds; with the
    // seed they fix the values), every sound started or stopped, and the gauges as they show.
    std::string state() {
        for (; digested_ < draws_.size(); ++digested_)
            drawDigest_.add(draws_[digested_]);
        for (; soundsDigested_ < sounds_.size(); ++soundsDigested_) {
            soundDigest_.add(static_cast<int>(sounds_[soundsDigested_].op));
            soundDigest_.add(sounds_[soundsDigested_].sound);
        }
        TMainForm &f = p.form;
        Fnv map;
        for (const std::string &l : f.MemoBana.lines())
            map.add(l);
        if (holders_.empty())
            for (Image *h : f.PictureHolders())
                if (h->Picture)
                    holders_.emplace(h->Picture.get(), h->Name);
        Fnv tiles;
        for (int n = 1; n <= kCells; ++n) {
            const TBoardCell &cell = f.Model.board.cell(n);
            const Picture *pic = f.Tile(n).Picture.get();
            const auto holder = holders_.find(pic);
            tiles.add(pic == nullptr             ? std::string("-")
                      : holder == holders_.end() ? std::string("?")
                                                 : holder->second);
            tiles.add(std::string{static_cast<char>(cell.Code), static_cast<char>(cell.Shown)});
        }
        std::ostringstream o;
        o << "map=" << Hex64(map.h) << " kan=" << f.AntalKan1.Caption.value() << ","
          << f.AntalKan2.Caption.value() << " hus=" << f.AntalHus1.Caption.value() << ","
          << f.AntalHus2.Caption.value() << " lvl=" << f.Model.level
          << " q=" << static_cast<int>(f.Model.question)
          << " tool=" << static_cast<char>(f.Model.tool) << " fire=" << f.Model.firingWindow
          << " gold=" << f.Model.computerGoldHouse << " board=" << f.musyta.Enabled
          << " help=" << f.Imagehelp.Visible << " closed=" << p.app.closed()
          << " boxes=" << p.host.messages.size() << " tiles=" << Hex64(tiles.h)
          << " draws=" << draws_.size() << ":" << Hex64(drawDigest_.h)
          << " sounds=" << sounds_.size() << ":" << Hex64(soundDigest_.h)
          << " gauges=" << gauge(f.GaugeIndustry) << "," << gauge(f.GaugeHouse)
          << " panel=" << (f.panelq.Visible ? f.Labelq.Caption.value() : "-");
        return o.str();
    }

    std::string finalState() {
        std::ostringstream o;
        for (const std::string &l : p.form.MemoBana.lines())
            o << "| " << l << "\n";
        return o.str();
    }

    ReplayPlayer p;

  private:
    // A gauge as it shows: its filled part, and "r" while it blinks red.
    static std::string gauge(const Gauge &g) {
        return std::to_string(g.Progress()) + (g.ForeColor == rgba(255, 0, 0) ? "r" : "");
    }

    std::vector<int> draws_;
    std::vector<TMainForm::SoundRequest> sounds_;
    size_t soundsDigested_ = 0;
    Fnv soundDigest_;
    std::map<const Picture *, std::string> holders_; // a tile's picture is its holder's
    size_t digested_ = 0;
    Fnv drawDigest_;
};

// ---- the scripted player that makes new scripts --------------------------------------------

// Plays like a busy, careless person: builds with every tool on its half, fires at the
// computer's half and now and then at its gold house, saves and loads, opens the help, answers
// the questions, and starts the offered level when one ends. It never quits. It has its own
// generator, so that the game's draws are only the game's.
ReplayFile makeScript(const ReplayCase &replay) {
    ReplayFile s = newReplay(replay);
    RandomSource pick(replay.seed * 7919 + 17);
    ReplayGame game(s);
    TMainForm &f = game.p.form;
    using K = ReplayEvent::Kind;
    // An input now; a wait lets the clock run on by `ms` first.
    auto run = [&](K kind, const std::string &control = {}, int x = 0, int y = 0) {
        ReplayEvent e{game.p.host.now, kind, control, x, y};
        if (kind == K::Wait)
            e.time += x, e.x = 0;
        game.apply(e);
        s.events.push_back(e);
    };
    run(K::Click, "buttload", 20, 10);
    run(K::Click, "buttyes", 10, 10);
    const char *tools[] = {"buttwall", "buttindustry", "butthouse", "buttground"};
    const int64_t end = game.p.host.now + int64_t{replay.minutes} * 60 * 1000;
    int64_t levelStart = 0;
    bool wasPlaying = false;
    while (game.p.host.now < end) {
        if (f.Model.playing && !wasPlaying)
            levelStart = game.p.host.now;
        wasPlaying = f.Model.playing;
        if (f.Imagehelp.Visible) {
            run(K::Click, "Imagehelp", 300, 200);
        } else if (f.buttyes.Visible) {
            // Mostly yes, but rarely to a new game: the replay is about its own level.
            const bool yes = f.Labelq.Caption == "New game?"
                                 ? pick.Random(4) == 0
                                 : f.Labelq.Caption == "Load saved game?" || pick.Random(3) > 0;
            run(K::Click, yes ? "buttyes" : "buttno", 10, 8);
        } else if (f.panelq.Visible) {
            // The end of a level: a won one goes on to the level its panel offers; after a lost
            // one the saved game is loaded again, to stay on the level this replay is about.
            run(K::Wait, {}, 400 + pick.Random(1200));
            if (f.panelq.Enabled && f.Labelq.Caption->rfind("Click for level", 0) == 0)
                run(K::Click, "panelq", 40 + pick.Random(60), 20 + pick.Random(30));
            else
                run(K::Click, "buttload", 20, 10);
        } else {
            const int r = pick.Random(100);
            if (r < 40) {
                // A click on the own half builds, on the computer's fires.
                int x = pick.Random(750), y = pick.Random(365);
                if (r < 6) {
                    for (int row = 1; row <= 30; ++row)
                        if (const auto col = f.MemoBana.get(row).find('G');
                            col != std::string::npos && col < 50) {
                            x = 15 * static_cast<int>(col) + 7;
                            y = 12 * (row - 1) + 6;
                        }
                }
                run(K::Move, "musyta", x, y);
                run(K::Click, "musyta", x, y);
            } else if (r < 52) {
                run(K::Click, tools[pick.Random(4)], 20, 10);
            } else if (r < 80) {
                for (int k = 1 + pick.Random(4); k > 0; --k)
                    run(K::Move, "musyta", pick.Random(750), pick.Random(365));
            } else if (r < 82) {
                // Saved only early in a level, so that loading after a lost game comes back to
                // a game still worth playing.
                if (game.p.host.now - levelStart < 20000)
                    run(K::Click, "buttsave", 20, 10);
            } else if (r < 83) {
                run(K::Click, "buttload", 20, 10);
            } else if (r < 84) {
                run(K::Click, "buttnew", 20, 10);
            } else if (r < 85) {
                run(K::Click, "Imagefrage", 10, 10);
            } else if (r < 86) {
                run(K::Key, {}, 65); // a key that does nothing
            }
        }
        run(K::Wait, {}, 100 + pick.Random(1100));
    }
    return s;
}

// The expected file: a state line per step, then the map text at the end. `ended` gets the
// replay with the game's model at its end, as the game writes a replay it recorded.
std::string play(const ReplayFile &s, std::vector<std::string> *states = nullptr,
                 ReplayFile *ended = nullptr) {
    ReplayGame game(s);
    std::ostringstream o;
    for (size_t i = 0; i < s.events.size(); ++i) {
        game.apply(s.events[i]);
        const std::string st = game.state();
        if (states)
            states->push_back(st);
        o << i + 1 << " " << st << "\n";
    }
    o << "final\n" << game.finalState();
    if (ended) {
        *ended = s;
        ended->endTime = game.p.host.now;
        ended->endModel = ModelDigest(game.p.form.Model);
    }
    return o.str();
}

void PrintTo(const ReplayCase &replay, std::ostream *os) {
    *os << replay.name;
}

class Replay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(Replay, PlaysAsRecorded) {
    const ReplayCase &replay = GetParam();
    const std::string base = kReplayDir + replay.name;
    const char *record = std::getenv("KELVARN_RECORD_REPLAYS");
    if (record && std::string(record) == "scripts") {
        ReplayFile made = makeScript(replay);
        made.endTime = made.events.empty() ? 0 : made.events.back().time;
        writeFile(base + ".replay", WriteReplay(made));
    }
    const std::string scriptFile = readFile(base + ".replay");
    ASSERT_FALSE(scriptFile.empty()) << base << ".replay is missing";
    const ReplayFile script = ReadReplay(scriptFile);
    if (record) {
        ReplayFile ended;
        writeFile(base + ".expected", play(script, nullptr, &ended));
        writeFile(base + ".replay", WriteReplay(ended));
        GTEST_SKIP() << "recorded " << base;
    }

    const std::string expectedFile = readFile(base + ".expected");
    ASSERT_FALSE(expectedFile.empty()) << base << ".expected is missing";
    std::vector<std::string> expected;
    std::istringstream in(expectedFile);
    std::string line, finalMap;
    bool inFinal = false;
    while (std::getline(in, line)) {
        if (inFinal) {
            finalMap += line + "\n";
        } else if (line == "final") {
            inFinal = true;
        } else {
            expected.push_back(line.substr(line.find(' ') + 1));
        }
    }
    ASSERT_EQ(expected.size(), script.events.size()) << "script and expected file disagree";

    ReplayGame game(script);
    for (size_t i = 0; i < script.events.size(); ++i) {
        game.apply(script.events[i]);
        const std::string got = game.state();
        ASSERT_EQ(expected[i], got) << replay.name << ": first difference after step " << i + 1
                                    << " (" << stepText(script.events[i]) << ")";
    }
    EXPECT_EQ(finalMap, game.finalState());
}

INSTANTIATE_TEST_SUITE_P(Golden, Replay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<ReplayCase> &p) {
                             std::string n = p.param.name;
                             for (char &c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

// A replay must notice a change: the same script with another seed (so other draws) or without
// one of its shots ends in another state.
TEST(ReplayCheck, NoticesOtherDrawsAndOtherInputs) {
    const ReplayFile script = ReadReplay(readFile(kReplayDir + "level01.replay"));
    ASSERT_GT(script.events.size(), 20u);
    std::vector<std::string> recorded, reseeded, shortened;
    play(script, &recorded);
    ReplayFile other = script;
    other.seed += 1;
    play(other, &reseeded);
    EXPECT_NE(recorded.back(), reseeded.back());
    ReplayFile fewer = script;
    for (size_t i = 2; i < fewer.events.size(); ++i)
        if (fewer.events[i].kind == ReplayEvent::Kind::Click &&
            fewer.events[i].control == "musyta" && fewer.events[i].x >= 400) {
            fewer.events.erase(fewer.events.begin() + static_cast<long>(i));
            break;
        }
    play(fewer, &shortened);
    EXPECT_NE(recorded.back(), shortened.back());
}

} // namespace
