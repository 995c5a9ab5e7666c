// SPDX-License-Identifier: GPL-3.0-or-later
// Replays verified as `kelvarn --replay FILE --verify` verifies them: read, played without a
// window, the model compared with the recorded one. The golden replays of the tests (each a
// game over several levels), and a 60 s level a player recorded, through the game's recorder
// with the session around it. The figures are replays per second.
#include "app/replay.h"
#include "app/replay_recorder.h"
#include "app/session.h"
#include "tests/test_support.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

using namespace kv;

namespace {

const char *const kGolden[] = {"level01", "level05", "level10", "edges", "final"};

std::string goldenFile(int i) {
    return std::string(KELVARN_SOURCE_DIR) + "/tests/replays/" + kGolden[i] + ".replay";
}

// A level played for 60 s of the timers' clock with the session and the recorder as the
// program has them: a move every 150 to 600 ms, a click on one in six, a tool now and then.
std::string recordSixtySeconds() {
    const std::filesystem::path kept =
        std::filesystem::temp_directory_path() /
        ("kelvarn-bench-60s-" + std::to_string(getpid()) + ".replay");
    {
        test::Game g(true, 60);
        Session session(g.form, Settings{}, Settings{}, {});
        g.dir.write("b1.qwe", test::shippedLevel(1));
        ReplayRecorder recorder(g.form, g.dir.path() / "replays");
        session.OnPauseChanged = [&recorder](bool p) { recorder.pauseChanged(p); };
        g.clickOn(g.form.buttnew);
        RandomSource pick(61);
        for (int64_t t = 0; t < 60000 && g.form.Model.playing;) {
            const int x = pick.Random(750), y = pick.Random(365);
            g.moveOver(g.form.musyta, x, y);
            if (pick.Random(6) == 0)
                g.clickOn(g.form.musyta, x, y);
            if (pick.Random(10) == 0)
                g.clickOn(pick.Random(2) ? g.form.buttwall : g.form.buttindustry);
            const int wait = 150 + pick.Random(450);
            g.advance(wait);
            t += wait;
        }
        recorder.close();
        std::filesystem::copy_file(recorder.file(), kept,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return kept.string();
}

void verifyLoop(benchmark::State &state, const std::string &file) {
    std::ostringstream out, err;
    if (VerifyReplayFile(file, out, err) != 0) {
        state.SkipWithError(("does not verify: " + out.str() + err.str()).c_str());
        return;
    }
    for (auto _ : state) {
        std::ostringstream o, e;
        benchmark::DoNotOptimize(VerifyReplayFile(file, o, e));
    }
    state.counters["replays/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const ReplayFile r = ReadReplayFile(file);
    // Seconds of play verified per second of the machine's.
    state.counters["played_s/s"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                          static_cast<double>(r.endTime) / 1000.0,
                                                      benchmark::Counter::kIsRate);
}

} // namespace

static void BM_VerifyGoldenReplay(benchmark::State &state) {
    const int i = static_cast<int>(state.range(0));
    state.SetLabel(kGolden[i]);
    verifyLoop(state, goldenFile(i));
}
BENCHMARK(BM_VerifyGoldenReplay)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

static void BM_VerifyPlayersLevel60s(benchmark::State &state) {
    static const std::string file = recordSixtySeconds();
    const ReplayFile r = ReadReplayFile(file);
    state.SetLabel(std::to_string(r.events.size()) + " inputs, " +
                   std::to_string(r.endTime / 1000) + " s");
    verifyLoop(state, file);
}
BENCHMARK(BM_VerifyPlayersLevel60s)->Unit(benchmark::kMillisecond);
