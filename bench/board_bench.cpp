// SPDX-License-Identifier: GPL-3.0-or-later
// The board refresh: a full refresh right after a level start (every cell drawn) and a
// steady-state refresh with nothing to redraw (only the marks are read).
#include "tests/test_support.h"

#include <benchmark/benchmark.h>

using namespace kv;

namespace {
std::string shippedOrFixtureLevel() {
    if (std::string shipped = test::shippedLevel(5); !shipped.empty())
        return shipped;
    std::vector<std::string> rows(30, std::string(50, 'X'));
    rows[5] = "XX1111XXXXXXXXXXXXXXXXXXXXXXXXXXXXXAAAAXXXXXXXXXXX";
    rows[6] = "XX1221XXXX3XXXXXXXXXXXXXXXXXXXXXXXXABBAXXXCXXXXXXX";
    rows[7] = "XX1221XXXXXXXXXXXXXXXXXXXXXXXXXXXXXABBAXXXXXXXXXXX";
    rows[8] = "XX1111XXPXXXXXXXXXWWWWWWXXXXXXXXXXXAAAAXXXGXXXXXXX";
    return test::levelText("5", rows);
}
} // namespace

static void BM_RefreshFull(benchmark::State &state) {
    test::Game g;
    g.dir.write("b1.qwe", shippedOrFixtureLevel());
    g.form.StartLevel(1);
    for (auto _ : state) {
        state.PauseTiming();
        for (TBoardCell &c : g.form.Model.board.cells()) {
            c.Code = CodeMark::Redraw;
            c.Shown = ShownMark::Redraw;
        }
        state.ResumeTiming();
        g.form.RefreshBoard();
    }
}
BENCHMARK(BM_RefreshFull)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_RefreshSteady(benchmark::State &state) {
    test::Game g;
    g.dir.write("b1.qwe", shippedOrFixtureLevel());
    g.form.StartLevel(1);
    g.form.RefreshBoard();
    g.form.RefreshBoard();
    for (auto _ : state)
        g.form.RefreshBoard();
}
BENCHMARK(BM_RefreshSteady)->Repetitions(5)->ReportAggregatesOnly(true);

// What every handler adds: the controls written from the model, with nothing changed.
static void BM_UpdateControls(benchmark::State &state) {
    test::Game g;
    g.dir.write("b1.qwe", shippedOrFixtureLevel());
    g.form.StartLevel(1);
    for (auto _ : state)
        g.form.UpdateControls();
}
BENCHMARK(BM_UpdateControls)->Repetitions(5)->ReportAggregatesOnly(true);
