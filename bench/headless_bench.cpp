// SPDX-License-Identifier: GPL-3.0-or-later
// The headless game: a 60 s level of a shipped level played without a window, a click a second
// at the computer's half, as the balance tool plays many. The figure is games per second.
#include "headless/headless_game.h"
#include "tests/test_support.h"

#include <benchmark/benchmark.h>

using namespace kv;

static void BM_HeadlessLevel60s(benchmark::State &state) {
    const int level = static_cast<int>(state.range(0));
    const std::string text = test::shippedLevel(level);
    uint64_t seed = 1;
    for (auto _ : state) {
        HeadlessGame h(seed++);
        h.setLevel(level, text);
        h.startLevel(level);
        for (int s = 0; s < 60 && h.model.playing; ++s) {
            h.moveMouse(560, 180);
            h.click();
            h.advance(1000);
        }
        benchmark::DoNotOptimize(h.model.counted);
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLevel60s)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);
