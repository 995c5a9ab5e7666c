// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/event_loop.h"

#include "platform/keys.h"
#include "platform/sdl/sdl_handles.h"

#include <algorithm>
#include <climits>

namespace kv {

namespace {
struct KeyCode {
    SDL_Keycode sym;
    int vk;
};
// The Windows codes of the keys that are not letters, digits or function keys.
constexpr KeyCode kKeyCodes[] = {
    {SDLK_ESCAPE, kKeyEscape},
    {SDLK_RETURN, kKeyReturn},
    {SDLK_KP_ENTER, kKeyReturn},
    {SDLK_SPACE, kKeySpace},
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_PAUSE, kKeyPause},
    {SDLK_CAPSLOCK, 20},
    {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},
    {SDLK_HOME, 36},
    {SDLK_LEFT, 37},
    {SDLK_UP, 38},
    {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},
    {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},
    {SDLK_KP_0, 96},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},
    {SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},
    {SDLK_RALT, 18},
    {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},
    {SDLK_APPLICATION, 93},
};
} // namespace

int virtualKeyCode(int32_t sym, int scancode) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return '0' + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return 112 + (sym - SDLK_F1);
    if (sym >= SDLK_F13 && sym <= SDLK_F24)
        return 124 + (sym - SDLK_F13);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return 97 + (sym - SDLK_KP_1);
    for (const KeyCode &k : kKeyCodes)
        if (k.sym == sym)
            return k.vk;
    // Every other key: its scancode moved above the codes used above, so never 27.
    return 256 + std::clamp(scancode, 0, static_cast<int>(SDL_NUM_SCANCODES));
}

void EventLoop::handle(const SDL_Event &e) {
    switch (e.type) {
    case SDL_QUIT:
        app_.close();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != SDL_GetWindowID(window_.handle()))
            break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window_.resizeGame(app_);
            window_.invalidate();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            window_.invalidate();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            app_.close();
            break;
        // No motion comes once the pointer is out, so a tip it rested on would stay.
        case SDL_WINDOWEVENT_LEAVE:
            app_.mouseLeave();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            app_.deactivate();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEMOTION: {
        int x = 0, y = 0;
        window_.toGame(e.motion.x, e.motion.y, x, y);
        app_.mouseMove(x, y);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT)
            break;
        int x = 0, y = 0;
        window_.toGame(e.button.x, e.button.y, x, y);
        if (e.type == SDL_MOUSEBUTTONDOWN)
            app_.mouseDown(x, y);
        else
            app_.mouseUp(x, y);
        break;
    }
    case SDL_KEYDOWN: {
        // A held key counts once: holding P must not pause and resume over and over.
        if (e.key.repeat)
            break;
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        // The window's own keys; the game never sees them.
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
            toggleFullscreen();
            break;
        }
        app_.keyDown(virtualKeyCode(k, e.key.keysym.scancode));
        break;
    }
    default:
        break;
    }
}

void EventLoop::toggleFullscreen() {
    DisplayMode m = window_.mode();
    m.fullscreen = !m.fullscreen;
    window_.setMode(m);
    if (OnDisplayModeChanged)
        OnDisplayModeChanged(window_.mode());
}

void EventLoop::draw() {
    if (window_.present(app_))
        ++frames_;
}

void EventLoop::start() {
    window_.show();
    draw();
    if (OnFirstFrame)
        OnFirstFrame();
    // The window's first activation runs the sound start-up; it comes after the first frame so
    // that a message box it may show stands over the drawn game.
    app_.activate();
    if (OnReady)
        OnReady();
}

int EventLoop::msToNextDeadline() const {
    const int64_t deadline = app_.timers().nextDeadline();
    if (deadline < 0)
        return -1;
    return static_cast<int>(std::clamp<int64_t>(deadline - app_.host().nowMs(), 0, INT_MAX));
}

bool EventLoop::step(int waitMs) {
    SDL_Event e;
    const bool woken = waitMs == 0 ? SDL_PollEvent(&e) != 0 : SDL_WaitEventTimeout(&e, waitMs) != 0;
    if (woken) {
        handle(e);
        // Take every event already queued before drawing, so a burst of mouse motion
        // makes one frame, not one per event.
        while (!app_.closed() && SDL_PollEvent(&e))
            handle(e);
    }
    if (app_.closed())
        return false;
    if (OnWake)
        OnWake();
    if (app_.closed())
        return false;
    app_.runDueTimers();
    if (app_.closed())
        return false;
    if (AfterEvents)
        AfterEvents();
    draw(); // draws nothing when nothing changed
    return true;
}

void EventLoop::run() {
    start();
    while (!app_.closed()) {
        // The icon (a 256 x 256 picture sent to the X server) costs more than a millisecond:
        // it waits for the first moment with nothing to handle.
        if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            window_.setIcon();
        // Sleep until the next event or the next timer deadline: an idle game uses no CPU.
        int timeout = msToNextDeadline();
        if (AdjustWait)
            timeout = AdjustWait(timeout);
        if (!step(timeout))
            break;
    }
}

} // namespace kv
