// The window and its event loop on SDL's dummy video driver: scale, input, keys, timers and
// redraw-on-change.
#include "platform/sdl/event_loop.h"
#include "platform/sdl/game_window.h"
#include "tests/sdl/sdl_fixture.h"

#include <vector>

using namespace kv;

namespace {

TEST(DisplayScale, LargestWholeFactorThatFitsTheGame) {
    struct Case {
        int w, h, s;
    } cases[] = {{640, 480, 1},   {800, 600, 1},   {1024, 768, 1},  {1599, 1200, 1}, {1600, 1199, 1},
                 {1600, 1200, 2}, {2560, 1440, 2}, {3840, 2160, 3}, {3200, 2400, 4}, {0, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(displayScale(c.w, c.h), c.s) << c.w << "x" << c.h;
}

TEST(VirtualKeys, WindowsCodesForTheKeysTheGameKnows) {
    struct Case {
        SDL_Keycode sym;
        int vk;
    } cases[] = {{SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_SPACE, 32}, {SDLK_a, 'A'},
                 {SDLK_z, 'Z'},     {SDLK_0, '0'},     {SDLK_9, '9'},       {SDLK_LEFT, 37},  {SDLK_UP, 38},
                 {SDLK_RIGHT, 39},  {SDLK_DOWN, 40},   {SDLK_F1, 112},      {SDLK_F12, 123}};
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyCode(c.sym, SDL_GetScancodeFromKey(c.sym)), c.vk) << c.sym;
}

TEST(VirtualKeys, OnlyEscapeGivesTheEscapeCode) {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const SDL_Keycode sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
        if (sym == SDLK_ESCAPE) continue;
        const int vk = virtualKeyCode(sym, sc);
        EXPECT_NE(vk, 27) << sc;
        EXPECT_TRUE(vk >= 0 && vk < 65536) << sc; // the game's key codes are 16-bit
    }
    EXPECT_EQ(virtualKeyCode(0, SDL_SCANCODE_NONUSBACKSLASH), virtualKeyCode(0, SDL_SCANCODE_NONUSBACKSLASH));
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
        while (SDL_PollEvent(&e)) loop.handle(e);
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

TEST_F(Loop, TheGameSeesTheWindowAndTheMouseDividedByTheScale) {
    resizeTo(1600, 1200);
    EXPECT_EQ(app.form().Width, 800);
    EXPECT_EQ(app.form().Height, 600);
    send(mouse(SDL_MOUSEMOTION, 1001, 601));
    send(mouse(SDL_MOUSEMOTION, -1, 5)); // dragged out of the window: outside the game too
    resizeTo(1024, 768);
    EXPECT_EQ(app.form().Width, 1024);
    EXPECT_EQ(app.form().Height, 768);
    send(mouse(SDL_MOUSEMOTION, 1001, 601));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], std::make_pair(500, 300));
    EXPECT_EQ(moves[1], std::make_pair(1001, 601));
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

TEST_F(Loop, KeysArriveAsVirtualKeyCodesAndQuitCloses) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    send(e);
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    send(e);
    EXPECT_EQ(keys, (std::vector<int>{'A', 27}));
    EXPECT_FALSE(app.closed()); // the game decides what Escape does
    SDL_Event q{};
    q.type = SDL_QUIT;
    send(q);
    EXPECT_TRUE(app.closed());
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
        if (ticks == 8) app.close();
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
