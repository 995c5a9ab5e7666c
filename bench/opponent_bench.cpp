// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's tick at its heaviest: 21 cannons of its own, so six passes, each with its aim,
// a sweep of the board and a refresh. Every iteration replays the same tick from one snapshot.
#include "opponent/opponent.h"
#include "tests/opponent_fixture.h"

#include <benchmark/benchmark.h>

using namespace kv;

namespace {

std::string SixPassLevel() {
    test::LevelMap m;
    m.cannon(4, 4);
    m.cannon(13, 9);
    m.put(20, 2, "3X3X3X3X3");
    m.put(24, 4, "1111111111");
    m.put(27, 4, "P");
    m.put(8, 18, "WWWWWWWWWWWWWWW");
    for (int r = 1; r <= 7; r += 3)
        for (int c = 27; c <= 45; c += 3)
            m.cannon(r + 1, c + 1, 'A', 'B');
    m.put(16, 30, "CXCXCXCXC");
    m.put(25, 40, "G");
    return test::levelText("4", m.rows);
}

void BM_TickSixPasses(benchmark::State &state) {
    const bool firing = state.range(0) != 0;
    test::Game g;
    TMainForm &f = g.form;
    g.dir.write("b1.qwe", SixPassLevel());
    f.StartLevel(1);
    f.RefreshBoard(); // counts the cannons
    if (f.Model.counted.computerCannons != 21)
        state.SkipWithError("the level does not give the computer 21 cannons");
    f.Model.firingWindow = firing;

    // Every tick starts from the same game; the rule runs on the model alone.
    const GameModel start = f.Model;
    for (auto _ : state) {
        state.PauseTiming();
        f.Model = start;
        state.ResumeTiming();
        ComputerTick(f.Model, f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TickSixPasses)
    ->ArgName("firing")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
