// SPDX-License-Identifier: GPL-3.0-or-later
// The window and its event loop on SDL's dummy video driver: scale, input, keys, timers and
// redraw-on-change.
#include "platform/sdl/event_loop.h"
#include "platform/sdl/game_frame.h"
#include "platform/sdl/game_window.h"
#include "tests/sdl/sdl_fixture.h"
#include "tests/test_support.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace kv;

namespace {

TEST(VirtualKeys, WindowsCodesForTheKeysTheGameKnows) {
    struct Case {
        SDL_Keycode sym;
        int vk;
    } cases[] = {{SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_SPACE, 32},
                 {SDLK_a, 'A'},     {SDLK_z, 'Z'},     {SDLK_0, '0'},       {SDLK_9, '9'},
                 {SDLK_LEFT, 37},   {SDLK_UP, 38},     {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},
                 {SDLK_F1, 112},    {SDLK_F12, 123}};
    for (const Case &c : cases)
        EXPECT_EQ(virtualKeyCode(c.sym, SDL_GetScancodeFromKey(c.sym)), c.vk) << c.sym;
}

TEST(VirtualKeys, OnlyEscapeGivesTheEscapeCode) {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const SDL_Keycode sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
        if (sym == SDLK_ESCAPE)
            continue;
        const int vk = virtualKeyCode(sym, sc);
        EXPECT_NE(vk, 27) << sc;
        EXPECT_TRUE(vk >= 0 && vk < 65536) << sc; // the game's key codes are 16-bit
    }
    EXPECT_EQ(virtualKeyCode(0, SDL_SCANCODE_NONUSBACKSLASH),
              virtualKeyCode(0, SDL_SCANCODE_NONUSBACKSLASH));
}

class Loop : public test::SdlTest {
  protected:
    HeadlessHost host;
    Application app{host};
    GameWindow window;
    EventLoop loop{app, window};
    Panel target{"target"};
    std::vector<std::pair<int, int>> moves, clicks;
    std::vector<int> keys;

    void SetUp() override {
        app.form().add(target);
        target.setBounds(0, 0, 4000, 4000);
        target.OnMouseMove = [this](int x, int y) { moves.emplace_back(x, y); };
        target.OnClick = [this] { clicks.emplace_back(0, 0); };
        app.OnKeyDown = [this](int k) { keys.push_back(k); };
        window.resizeGame(app);
    }

    void resizeTo(int w, int h) {
        SDL_SetWindowSize(window.handle(), w, h);
        SDL_Event e{};
        while (SDL_PollEvent(&e))
            loop.handle(e);
    }
    void send(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        loop.handle(e);
    }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        return e;
    }
};

// Through the window's own mapping, as the events arrive: the game is always 800 x 600, and a
// window position reaches it as the game pixel drawn under it, or not at all on the border.
TEST_F(Loop, TheMouseReachesTheGamePixelDrawnUnderItAtEveryScale) {
    constexpr int kNone = -1;
    struct Case {
        int w, h;
        ScaleMode mode;
        int wx, wy, gx, gy;
    } cases[] = {
        {1920, 1080, ScaleMode::Fit, 1347, 51, 615, 28},    // 1.8: New Game's centre
        {1920, 1080, ScaleMode::Fit, 240, 0, 0, 0},         // the view's first pixel
        {1920, 1080, ScaleMode::Fit, 1679, 1079, 799, 599}, // and its last
        {1920, 1080, ScaleMode::Fit, 239, 500, kNone, 0},   // the black border, left
        {1920, 1080, ScaleMode::Fit, 1680, 5, kNone, 0},    // and right
        {1280, 1024, ScaleMode::Fit, 640, 32, 400, 0},      // 1.6, the border above and below
        {1280, 1024, ScaleMode::Fit, 640, 31, kNone, 0},
        {1024, 768, ScaleMode::Fit, 1023, 767, 799, 599}, // 1.28
        {1024, 768, ScaleMode::Fit, 100, 101, 78, 79},
        {1920, 1080, ScaleMode::Integer, 1175, 268, 615, 28},
        {1920, 1080, ScaleMode::Integer, 559, 300, kNone, 0},
        {1600, 1200, ScaleMode::Integer, 1001, 601, 500, 300},
    };
    for (const Case &c : cases) {
        window.setMode(DisplayMode{true, c.mode});
        resizeTo(c.w, c.h);
        EXPECT_EQ(app.form().Width, 800);
        EXPECT_EQ(app.form().Height, 600);
        moves.clear();
        clicks.clear();
        send(mouse(SDL_MOUSEMOTION, c.wx, c.wy));
        send(mouse(SDL_MOUSEBUTTONDOWN, c.wx, c.wy));
        send(mouse(SDL_MOUSEBUTTONUP, c.wx, c.wy));
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                                  std::to_string(c.wx) + "," + std::to_string(c.wy);
        if (c.gx == kNone) {
            EXPECT_TRUE(moves.empty()) << where;
            EXPECT_TRUE(clicks.empty()) << where;
            continue;
        }
        ASSERT_EQ(moves.size(), 1u) << where;
        EXPECT_EQ(moves[0], std::make_pair(c.gx, c.gy)) << where;
        EXPECT_EQ(clicks.size(), 1u) << where;
    }
}

// F11 and Alt+Enter: the borderless full screen and a decorated, resizable window the size of
// the game at the largest whole factor that fits, centred (the dummy display is 1024 x 768).
// The game sees neither key; a plain Enter still reaches it.
TEST_F(Loop, F11AndAltEnterSwitchBetweenFullScreenAndAWindow) {
    std::vector<DisplayMode> changes;
    loop.OnDisplayModeChanged = [&](const DisplayMode &m) { changes.push_back(m); };
    const auto key = [&](SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        send(e);
    };
    // (The dummy driver keeps no borders: the decorations are checked on a real X server.)
    const auto state = [&] {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window.handle(), &x, &y);
        SDL_GetWindowSize(window.handle(), &w, &h);
        return std::string(window.mode().fullscreen ? "full screen " : "window ") +
               std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
               std::to_string(y);
    };
    EXPECT_EQ(state(), "full screen 1024x768+0+0");
    key(SDLK_F11);
    EXPECT_EQ(state(), "window 800x600+112+84");
    EXPECT_FALSE(window.mode().fullscreen);
    key(SDLK_F11, KMOD_NONE, 1); // held down: no flicker back and forth
    EXPECT_FALSE(window.mode().fullscreen);
    key(SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(state(), "full screen 1024x768+0+0");
    key(SDLK_KP_ENTER, KMOD_RALT);
    EXPECT_FALSE(window.mode().fullscreen);
    key(SDLK_RETURN);
    EXPECT_EQ(keys, std::vector<int>{13});
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FALSE(changes[0].fullscreen);
    EXPECT_TRUE(changes[1].fullscreen);
    EXPECT_FALSE(changes[2].fullscreen);
    EXPECT_EQ(changes[2].scale, ScaleMode::Fit); // the scale mode goes along unchanged
}

// The window minimised or without the keyboard: the game hears of it (and pauses a level).
TEST_F(Loop, LosingTheFocusOrMinimisingDeactivatesTheGame) {
    int deactivated = 0;
    app.OnDeactivate = [&] { ++deactivated; };
    for (Uint8 ev : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                     SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window.handle());
        e.window.event = ev;
        send(e);
    }
    EXPECT_EQ(deactivated, 2);
}

TEST_F(Loop, LeftPressAndReleaseClickOtherButtonsDoNothing) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    send(mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(clicks.empty());
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    EXPECT_TRUE(clicks.empty());
    send(mouse(SDL_MOUSEBUTTONUP, 12, 10));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(Loop, APointerThatLeavesTheWindowIsReportedOffIt) {
    std::vector<std::pair<int, int>> pointer;
    app.OnPointerMove = [&](int x, int y) { pointer.emplace_back(x, y); };
    send(mouse(SDL_MOUSEMOTION, 10, 10));
    ASSERT_EQ(pointer.size(), 1u);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window.handle());
    e.window.event = SDL_WINDOWEVENT_LEAVE;
    send(e);
    ASSERT_EQ(pointer.size(), 2u);
    const auto [x, y] = pointer[1];
    EXPECT_FALSE(x >= 0 && y >= 0 && x < app.form().Width && y < app.form().Height)
        << x << "," << y;
}

TEST_F(Loop, KeysArriveAsVirtualKeyCodesAndQuitCloses) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    send(e);
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    send(e);
    e.key.keysym.sym = SDLK_p;
    e.key.keysym.scancode = SDL_SCANCODE_P;
    e.key.repeat = 1; // held down: counts once, so that P does not pause and resume over and over
    send(e);
    EXPECT_EQ(keys, (std::vector<int>{'A', 27}));
    EXPECT_FALSE(app.closed()); // the game decides what Escape does
    SDL_Event q{};
    q.type = SDL_QUIT;
    send(q);
    EXPECT_TRUE(app.closed());
}

// Started as a window (as a remembered choice or the command line asks): decorated, the game
// at the largest whole factor that fits the desktop, centred; the scale mode as given.
TEST(GameWindowStart, AsAWindowTheGameAtAWholeFactorCentred) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlSession sdl;
    GameWindow window(DisplayMode{false, ScaleMode::Integer});
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window.handle(), &x, &y);
    window.size(w, h);
    EXPECT_EQ(std::vector<int>({w, h, x, y}), std::vector<int>({800, 600, 112, 84}));
    EXPECT_TRUE(SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(SDL_GetWindowFlags(window.handle()) & SDL_WINDOW_BORDERLESS);
    EXPECT_EQ(window.mode().scale, ScaleMode::Integer);
    EXPECT_EQ(window.view(), (Rect{0, 0, 800, 600}));
}

// A resizable window may be made small, down to a quarter of the game, and no smaller: as it
// starts and after a switch from full screen.
TEST(GameWindowStart, AWindowShrinksToAQuarterOfTheGameAndNoFurther) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlSession sdl;
    for (const bool startFullscreen : {false, true}) {
        GameWindow window(DisplayMode{startFullscreen, ScaleMode::Fit});
        if (startFullscreen)
            window.setMode(DisplayMode{false, ScaleMode::Fit});
        SDL_SetWindowSize(window.handle(), 10, 10);
        int w = 0, h = 0;
        window.size(w, h);
        EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({200, 150})) << startFullscreen;
    }
}

// The program's start: the title screen drawn on a helper while SDL's video starts, then
// handed to the window, is its first frame, the same as one drawn once the window is there.
TEST(GameWindowStart, AFrameDrawnWhileTheVideoStartsIsTheFirstFrame) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    FontLibrary fonts;
    test::Game g;
    g.app.resize(kGameWidth, kGameHeight);
    const auto firstScreen = [](GameWindow &window, Application &app) {
        EXPECT_TRUE(window.present(app));
        const SDL_Surface *s = SDL_GetWindowSurface(window.handle());
        const auto *p = static_cast<const uint32_t *>(s->pixels);
        return std::vector<uint32_t>(p, p + s->h * (s->pitch / 4));
    };
    std::vector<uint32_t> ahead, after;
    {
        std::unique_ptr<GameFrame> frame;
        std::thread::id drewOn;
        SdlVideo video([&] {
            frame = std::make_unique<GameFrame>();
            frame->draw(g.app.form());
            drewOn = std::this_thread::get_id();
        });
        ASSERT_TRUE(frame) << "the work has ended when the video has started";
        EXPECT_NE(drewOn, std::this_thread::get_id());
        GameWindow window(DisplayMode{}, std::move(frame));
        ahead = firstScreen(window, g.app);
    }
    {
        SdlVideo video;
        GameWindow window;
        after = firstScreen(window, g.app);
    }
    ASSERT_EQ(ahead.size(), after.size());
    EXPECT_TRUE(ahead == after);
    EXPECT_GT(
        std::count_if(ahead.begin(), ahead.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; }),
        static_cast<long>(ahead.size() / 2))
        << "the title screen is drawn, not left black";
}

// What the work done while the video starts throws is thrown once the video has started, and
// SDL is left stopped, so that the next start finds it as new.
TEST(GameWindowStart, AFailureOfTheWorkDoneMeanwhileIsThrownAndSdlStopped) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    FontLibrary fonts;
    try {
        SdlVideo video([] { throw std::runtime_error("no frame"); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "no frame");
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    SdlVideo again;
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// The loop on real time: timers wake it without any event, it activates once, and it draws
// only the first frame and the frames after a visible change.
TEST(LoopRun, ActivatesOnceWakesForTimersAndRedrawsOnlyOnChange) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlSession sdl;
    SdlHost host;
    Application app(host);
    GameWindow window;
    window.resizeGame(app);
    EventLoop loop(app, window);
    int activations = 0, firstFrames = 0, ticks = 0;
    app.OnActivate = [&] { ++activations; };
    loop.OnFirstFrame = [&] { ++firstFrames; };
    Panel box{"box"};
    box.setBounds(0, 0, 10, 10);
    app.form().add(box);
    Timer t(app.timers(), "t", 10);
    int framesBeforeChange = -1;
    t.OnTimer = [&] {
        ++ticks;
        if (ticks == 4) { // three ticks changed nothing
            framesBeforeChange = loop.framesDrawn();
            box.Color = rgba(255, 0, 0);
        }
        if (ticks == 8)
            app.close();
    };
    t.setEnabled(true);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const int64_t start = host.nowMs();
    loop.run();
    EXPECT_EQ(ticks, 8);
    EXPECT_GE(host.nowMs() - start, 70);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(firstFrames, 1);
    // The first frame, and perhaps one for the window's own show/expose events; then one for
    // the change only.
    EXPECT_GE(framesBeforeChange, 1);
    EXPECT_LE(framesBeforeChange, 2);
    EXPECT_EQ(loop.framesDrawn(), framesBeforeChange + 1);
}

} // namespace
