// Drawing one full frame of a running level with SDL's software renderer, as the game does on
// a desktop without a GPU: every control walked, every tile copied, clouds and labels on top.
// Scale 1 is a 1024 x 768 screen; scale 2 a 1920 x 1200 one (the game drawn at 960 x 600 on a
// canvas, then enlarged once). Textures are cached by the renderer, so the steady state is what
// every redraw costs; the first frame, which also makes the textures, is measured apart.
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_host.h"
#include "tests/test_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace kv;

namespace {

// SDL on the dummy video driver for the length of the program.
void sdlOnce() {
    static const auto session = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return std::make_unique<SdlSession>();
    }();
    (void)session;
}

// A screen-sized surface with a software renderer on it.
struct Screen {
    sdl::SurfacePtr surface;
    sdl::RendererPtr renderer;
    Screen(int w, int h)
        : surface(sdl::own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
                           "surface")),
          renderer(sdl::own(SDL_CreateSoftwareRenderer(surface.get()), "software renderer")) {}
};

// The shipped level 6 (all four clouds show from there on), drawn and counted, a question open.
void startBusyLevel(test::Game &g) {
    std::ifstream in(std::string(KELVARN_GAME_DIR) + "/b6.qwe", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    g.dir.write("b6.qwe", ss.str());
    g.form.StartLevel(6);
    g.form.RefreshBoard();
    g.clickOn(g.form.buttsave); // "Save game?" with its panel and buttons
}

void BM_DrawFrame(benchmark::State &state) {
    sdlOnce();
    const int scale = static_cast<int>(state.range(0));
    const int w = scale == 1 ? 1024 : 1920, h = scale == 1 ? 768 : 1200;
    test::Game g;
    g.app.resize(w / scale, h / scale);
    startBusyLevel(g);
    if (!g.form.musyta.Enabled) {
        state.SkipWithError("level 6 did not start");
        return;
    }
    Screen screen(w, h);
    SceneRenderer scene(screen.renderer.get(), SDL_PIXELFORMAT_ARGB8888);
    scene.draw(g.app.form(), scale); // makes the textures
    for (auto _ : state) {
        scene.draw(g.app.form(), scale);
        SDL_RenderPresent(screen.renderer.get());
        benchmark::DoNotOptimize(screen.surface->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["textures"] = static_cast<double>(scene.pictureTextureCount());
    // KELVARN_BENCH_FRAME=DIR keeps the frame drawn, to see that it is the whole game.
    if (const char *dir = std::getenv("KELVARN_BENCH_FRAME"))
        SDL_SaveBMP(screen.surface.get(),
                    (std::string(dir) + "/frame-scale" + std::to_string(scale) + ".bmp").c_str());
}
BENCHMARK(BM_DrawFrame)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The first frame after start-up: every picture's texture is made as it is first drawn.
void BM_DrawFirstFrame(benchmark::State &state) {
    sdlOnce();
    test::Game g;
    startBusyLevel(g);
    Screen screen(1024, 768);
    for (auto _ : state) {
        state.PauseTiming();
        auto scene =
            std::make_unique<SceneRenderer>(screen.renderer.get(), SDL_PIXELFORMAT_ARGB8888);
        state.ResumeTiming();
        scene->draw(g.app.form(), 1);
        SDL_RenderPresent(screen.renderer.get());
        benchmark::ClobberMemory();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
