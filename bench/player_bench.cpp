// SPDX-License-Identifier: GPL-3.0-or-later
// The player's heaviest click: ten cannons fire eleven shots at the computer's half, each pass
// re-aiming, writing the rows back and running a refresh.
#include "player/player.h"
#include "tests/test_support.h"

#include <benchmark/benchmark.h>

using namespace kv;

namespace {
// Ten player's cannons sharing their ring walls, a few houses, and a computer's half full of
// walls and houses for the shots to break.
std::string tenCannonLevel() {
    std::vector<std::string> rows(30, std::string(50, 'X'));
    auto put = [&](int r, int c, char ch) {
        rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] = ch;
    };
    for (int i = 0; i < 10; ++i) {
        const int r = 2 + 3 * (i / 8), c = 2 + 3 * (i % 8);
        for (int dr = -1; dr <= 2; ++dr)
            for (int dc = -1; dc <= 2; ++dc) {
                const bool block = (dr == 0 || dr == 1) && (dc == 0 || dc == 1);
                put(r + dr, c + dc, block ? '2' : '1');
            }
    }
    for (int c = 1; c <= 5; ++c)
        put(20, c, '3');
    for (int r = 5; r <= 25; ++r)
        for (int c = 30; c <= 48; ++c)
            put(r, c, (r + c) % 3 == 0 ? 'C' : 'A');
    put(15, 49, 'G');
    return test::levelText("3", rows);
}
} // namespace

static void BM_ClickElevenShots(benchmark::State &state) {
    test::Game g;
    g.dir.write("b3.qwe", tenCannonLevel());
    g.form.StartLevel(3);
    g.form.RefreshBoard(); // counts the cannons
    if (g.form.Model.counted.playerCannons != 10) {
        state.SkipWithError("the level does not give ten cannons");
        return;
    }
    g.form.musytaMouseMove(600, 180);
    // Every click starts from the same game, so each measures eleven shots into walls and
    // houses rather than into an ever more cratered field.
    const GameModel start = g.form.Model;
    for (auto _ : state) {
        state.PauseTiming();
        g.form.Model = start;
        state.ResumeTiming();
        ClickBoard(g.form.Model, g.form);
    }
}
BENCHMARK(BM_ClickElevenShots)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
