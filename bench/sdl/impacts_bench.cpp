// SPDX-License-Identifier: GPL-3.0-or-later
// A frame of a running level with ten impacts showing, beside the same frame without them:
// what the shots' animations add to a whole redraw of the scene, with SDL's software renderer at
// the game's own 800 x 600 (the enlargement to the screen is measured in render_bench.cpp).
#include "bench/sdl/sdl_once.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_host.h"
#include "tests/test_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace kv;
using kv::bench::sdlOnce;

namespace {

void BM_DrawFrameWithImpacts(benchmark::State &state) {
    sdlOnce();
    const int impacts = static_cast<int>(state.range(0));
    test::Game g;
    g.dir.write("b6.qwe", test::shippedLevel(6));
    g.form.StartLevel(6);
    g.form.RefreshBoard();
    if (!g.form.musyta.Enabled) {
        state.SkipWithError("level 6 did not start");
        return;
    }
    // Eleven shots of one click land close together; the three looks mixed, two frames on.
    const ImpactKind kinds[] = {ImpactKind::Hit, ImpactKind::Ground, ImpactKind::Splash};
    for (int k = 0; k < impacts; ++k)
        g.form.Impacts.Show(8 + k % 4, 30 + 3 * k, kinds[k % 3]);
    for (int f = 0; f < 2 && impacts > 0; ++f)
        g.form.Impacts.TimerImpact.OnTimer();
    sdl::SurfacePtr surface(sdl::own(
        SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888), "surface"));
    sdl::RendererPtr renderer(
        sdl::own(SDL_CreateSoftwareRenderer(surface.get()), "software renderer"));
    SceneRenderer scene(renderer.get(), surface.get());
    scene.draw(g.app.form()); // makes the texts' textures
    for (auto _ : state) {
        scene.draw(g.app.form());
        SDL_RenderPresent(renderer.get());
        benchmark::DoNotOptimize(surface->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["impacts"] = g.form.Impacts.Showing();
}
BENCHMARK(BM_DrawFrameWithImpacts)
    ->ArgName("impacts")
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
