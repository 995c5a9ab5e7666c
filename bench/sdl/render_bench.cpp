// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing frames of a running level with SDL's software renderer, as the game does: the
// control tree drawn at 800 x 600 into the game's frame, then enlarged onto a screen-sized
// surface (as the window's own surface is written). Pictures are written from their coded form
// on every draw; the textures of texts are cached by the renderer, so the steady state is what a
// redraw costs; the first frame, which also makes the texts' textures, is measured apart.
#include "bench/sdl/sdl_once.h"
#include "platform/sdl/game_frame.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_host.h"
#include "tests/test_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace kv;
using kv::bench::sdlOnce;

namespace {

// A screen-sized surface in the X server's usual layout (32 bits, no alpha).
sdl::SurfacePtr screenSurface(int w, int h) {
    return sdl::own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888), "screen");
}

// A software renderer on a game-sized surface, for the scene alone.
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
    g.dir.write("b6.qwe", test::shippedLevel(6));
    g.form.StartLevel(6);
    g.form.RefreshBoard();
    g.clickOn(g.form.buttsave); // "Save game?" with its panel and buttons
}

// The screens: 800 x 600 (one screen pixel a game pixel), 1024 x 768 and 1920 x 1080 in fit
// mode (1.28 and 1.8), 1920 x 1080 at a whole factor (1, black around it), 2560 x 1440 fit (2.4).
struct ScreenCase {
    int w, h;
    ScaleMode mode;
};
constexpr ScreenCase kScreens[] = {{800, 600, ScaleMode::Fit},
                                   {1024, 768, ScaleMode::Fit},
                                   {1920, 1080, ScaleMode::Fit},
                                   {1920, 1080, ScaleMode::Integer},
                                   {2560, 1440, ScaleMode::Fit}};
void screenArgs(benchmark::internal::Benchmark *b) {
    b->ArgName("screen");
    for (int i = 0; i < static_cast<int>(std::size(kScreens)); ++i)
        b->Arg(i);
}
void label(benchmark::State &state, const ScreenCase &c) {
    state.SetLabel(std::to_string(c.w) + "x" + std::to_string(c.h) +
                   (c.mode == ScaleMode::Fit ? " fit" : " integer"));
}

// A whole frame: everything drawn and the whole screen written. (After a resize or an expose
// only the writing is done again: the game's frame keeps its pixels.)
void BM_FullFrame(benchmark::State &state) {
    sdlOnce();
    const ScreenCase &c = kScreens[state.range(0)];
    label(state, c);
    test::Game g;
    startBusyLevel(g);
    if (!g.form.musyta.Enabled) {
        state.SkipWithError("level 6 did not start");
        return;
    }
    const sdl::SurfacePtr screen = screenSurface(c.w, c.h);
    GameFrame frame;
    frame.present(g.app.form(), screen.get(), c.mode); // makes the texts' textures
    for (auto _ : state) {
        frame.scene().invalidate();
        frame.invalidate();
        frame.present(g.app.form(), screen.get(), c.mode);
        benchmark::DoNotOptimize(screen->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["pictures"] = static_cast<double>(frame.scene().pictureFactCount());
    // KELVARN_BENCH_FRAME=DIR keeps the frame drawn, to see that it is the whole game.
    if (const char *dir = std::getenv("KELVARN_BENCH_FRAME"))
        SDL_SaveBMP(screen.get(), (std::string(dir) + "/frame-" + std::to_string(c.w) + "x" +
                                   std::to_string(c.h) +
                                   (c.mode == ScaleMode::Fit ? "-fit" : "-integer") + ".bmp")
                                      .c_str());
}
BENCHMARK(BM_FullFrame)
    ->Apply(screenArgs)
    ->UseRealTime() // a large frame is enlarged by several threads
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The frame after the mouse moved the cursor marker one cell on: what every mouse move over
// the board costs. The marker goes back and forth between two cells.
void BM_MarkerMoveFrame(benchmark::State &state) {
    sdlOnce();
    const ScreenCase &c = kScreens[state.range(0)];
    label(state, c);
    test::Game g;
    startBusyLevel(g);
    g.clickOn(g.form.buttno); // the question closed: the board takes the mouse again
    const sdl::SurfacePtr screen = screenSurface(c.w, c.h);
    GameFrame frame;
    frame.present(g.app.form(), screen.get(), c.mode);
    int step = 0;
    size_t written = 0;
    for (auto _ : state) {
        g.moveOver(g.form.musyta, step++ % 2 ? 100 : 116, 100);
        written += frame.present(g.app.form(), screen.get(), c.mode).size();
        benchmark::ClobberMemory();
    }
    if (written == 0)
        state.SkipWithError("the marker did not move");
}
BENCHMARK(BM_MarkerMoveFrame)
    ->Apply(screenArgs)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The redraw after a tick that changed nothing on screen, which most of a still level's ticks
// are: what finding that nothing changed costs, on level 6 at 1024 x 768. With the marks the
// controls leave (0), and with every control compared, as a frame does whose renderer does not
// own the tree's marks (1: another frame drew the tree first).
void BM_StillFrame(benchmark::State &state) {
    sdlOnce();
    test::Game g;
    startBusyLevel(g);
    g.clickOn(g.form.buttno);
    const sdl::SurfacePtr screen = screenSurface(1024, 768), other = screenSurface(1024, 768);
    GameFrame owner, frame;
    if (state.range(0) == 1)
        owner.present(g.app.form(), other.get(), ScaleMode::Fit);
    frame.present(g.app.form(), screen.get(), ScaleMode::Fit);
    size_t written = 0;
    for (auto _ : state) {
        g.form.marker.Left = g.form.marker.Left; // a write of the value it has
        written += frame.present(g.app.form(), screen.get(), ScaleMode::Fit).size();
        benchmark::ClobberMemory();
    }
    if (written != 0)
        state.SkipWithError("a still frame wrote something");
}
BENCHMARK(BM_StillFrame)
    ->ArgName("compareAll")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The enlargement alone, on one thread: the game's 800 x 600 frame (level 6 drawn) onto each
// screen's view, as a whole frame writes it.
void BM_ScaleWholeFrame(benchmark::State &state) {
    sdlOnce();
    const ScreenCase &c = kScreens[state.range(0)];
    label(state, c);
    test::Game g;
    startBusyLevel(g);
    Screen game(800, 600);
    SceneRenderer(game.renderer.get(), game.surface.get()).draw(g.app.form());
    const Rect view = gameView(c.w, c.h, c.mode);
    FrameScaler scaler(800, 600, view.w, view.h);
    const Rect shown = intersect(Rect{0, 0, view.w, view.h}, Rect{-view.x, -view.y, c.w, c.h});
    std::vector<uint32_t> out(static_cast<size_t>(shown.w) * shown.h);
    for (auto _ : state) {
        scaler.scale(static_cast<const uint32_t *>(game.surface->pixels), 800, shown, out.data(),
                     shown.w);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * shown.w * shown.h); // screen pixels
}
BENCHMARK(BM_ScaleWholeFrame)
    ->Apply(screenArgs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// What the start pays for its first frame: the title screen drawn by a new game frame (every
// picture's rows found in the first run, nothing known of any picture) and put whole on a new 1024
// x 768 screen surface, whose pages are fresh as the window's are.
void BM_TitleFirstFrame(benchmark::State &state) {
    sdlOnce();
    for (auto _ : state) {
        state.PauseTiming();
        test::Game g; // the title screen, with pictures of its own
        sdl::SurfacePtr screen = screenSurface(1024, 768);
        auto frame = std::make_unique<GameFrame>();
        state.ResumeTiming();
        frame->present(g.app.form(), screen.get(), ScaleMode::Fit);
        benchmark::ClobberMemory();
        state.PauseTiming();
        frame.reset();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TitleFirstFrame)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The first frame after start-up: every text's texture is made and every picture's rows found as it
// is first drawn.
void BM_DrawFirstFrame(benchmark::State &state) {
    sdlOnce();
    test::Game g;
    startBusyLevel(g);
    Screen screen(800, 600);
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<SceneRenderer>(screen.renderer.get(), screen.surface.get());
        state.ResumeTiming();
        scene->draw(g.app.form());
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
