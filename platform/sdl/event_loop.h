// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The event loop: SDL events become plain calls on the application, timers fire at their
// deadlines, and the window is redrawn only where what shows has changed.
#include "platform/application.h"
#include "platform/sdl/game_window.h"

#include <cstdint>
#include <functional>

union SDL_Event;

namespace kv {

// The Windows virtual-key code the game's key handler expects for an SDL key: Escape 27,
// Enter 13, Space 32, 'A'..'Z', '0'..'9', arrows 37..40, F1.. 112.. and so on; any other key
// gets a stable code of 256 or more.
int virtualKeyCode(int32_t sdlKeycode, int sdlScancode);

class EventLoop {
  public:
    EventLoop(Application &app, GameWindow &window) : app_(app), window_(window) {}

    // Runs once, right after the first frame is on screen, and once the game is activated
    // (its sound started) and takes input.
    std::function<void()> OnFirstFrame;
    std::function<void()> OnReady;
    // Runs at every wake, before the timers that are due: for what moves with the wall clock
    // (a replay being watched).
    std::function<void()> OnWake;
    // Given how long the loop would sleep (ms, -1: until the next event), says how long it may.
    std::function<int(int timeoutMs)> AdjustWait;
    // Runs after F11 or Alt+Enter switched between full screen and a window.
    std::function<void(const DisplayMode &)> OnDisplayModeChanged;
    // Runs on every wake-up of the loop, after its events and timers (the sound device pauses
    // here once its mix fell silent).
    std::function<void()> AfterEvents;

    // Shows the window, draws the first frame, activates the game (once) and runs until the
    // application is closed: start(), then step() until the application closes, sleeping in
    // between until the next event or timer.
    void run();

    // The loop in two halves, for a host that drives it from outside (the browser calls a
    // function once a frame and allows no waiting): start() once, then step() on each call.
    void start();
    // Handles the events that came, waiting for the first up to `waitMs` (-1: until one comes,
    // 0: not at all), fires the timers that are due, and draws what changed. False once the
    // application has closed.
    bool step(int waitMs);
    // Milliseconds to the earliest timer's deadline, -1 when no timer runs.
    int msToNextDeadline() const;

    // One SDL event handed to the application.
    void handle(const SDL_Event &e);

    int framesDrawn() const { return frames_; }

  private:
    void draw();
    void toggleFullscreen();

    Application &app_;
    GameWindow &window_;
    int frames_ = 0;
};

} // namespace kv
