// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's one window: borderless over the display's usable area, or a normal resizable
// decorated one, black, with the fixed-size game enlarged to fill it (see scaling.h).
#include "platform/application.h"
#include "platform/display_mode.h"
#include "platform/scaling.h"

#include <memory>

struct SDL_Window;

namespace kv {

class GameFrame;

class GameWindow {
  public:
    // Created hidden, in `mode`; throws when SDL cannot make the window or the game's frame.
    explicit GameWindow(const DisplayMode &mode = {});
    // The same with a frame of the game made, and perhaps drawn (GameFrame::draw), before the
    // window: the window's first present puts it on screen whole.
    GameWindow(const DisplayMode &mode, std::unique_ptr<GameFrame> frame);
    // The same, a window opening at `windowed` (its size, and its place if it has one) where
    // that fits the desktop; full screen keeps it for the switch back to a window.
    GameWindow(const DisplayMode &mode, std::unique_ptr<GameFrame> frame,
               const WindowPlace &windowed);
    GameWindow(const GameWindow &) = delete;
    GameWindow &operator=(const GameWindow &) = delete;
    ~GameWindow();

    SDL_Window *handle() const;
    void show();
    // Gives the window its icon (once): no part of the first frame, so it waits until then.
    void setIcon();

    const DisplayMode &mode() const;
    // Full screen or a window, and the scale mode; the window is resized and redrawn.
    void setMode(const DisplayMode &mode);

    // The window's size and place as a window: now, or as it was before full screen.
    WindowPlace windowedPlace() const;

    // The window's size in screen pixels, and where in it the game is shown.
    void size(int &w, int &h) const;
    Rect view() const;
    // The game pixel under a window position (outside the game when outside the view).
    void toGame(int wx, int wy, int &gx, int &gy) const;

    // Hands the game its size (the 800 x 600 frame, whatever the window's); runs the game's
    // resize handler.
    void resizeGame(Application &app) const;
    // The next present redraws the whole window (after an expose, a lost surface).
    void invalidate();
    // Draws what changed and puts it on screen; false when nothing had changed.
    bool present(Application &app);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kv
