// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's frame: the control tree drawn at game size into a frame of its own, then put on a
// screen surface of any size, enlarged to the view the display mode gives. Only what changed
// is drawn and enlarged again.
#include "platform/control.h"
#include "platform/display_mode.h"
#include "platform/scaling.h"

#include <memory>
#include <vector>

struct SDL_Surface;

namespace kv {

class SceneRenderer;

class GameFrame {
  public:
    // Throws when SDL cannot make the frame or its renderer.
    GameFrame();
    GameFrame(const GameFrame &) = delete;
    GameFrame &operator=(const GameFrame &) = delete;
    ~GameFrame();

    // Draws `root` where it changed and puts those parts on `screen`, the game in
    // gameView(screen size, mode). Returns the screen rectangles written; none when nothing
    // changed. After invalidate(), a new screen surface or a new size or mode, the whole
    // screen is written (black around the view) from the game's frame, which is only drawn
    // again where it changed.
    std::vector<Rect> present(const Control &root, SDL_Surface *screen, ScaleMode mode);
    // Draws `root` into the game's frame where it changed, with no screen yet: the next
    // present puts what was drawn on the screen. The frame needs no window, so its first
    // picture can be drawn while the window is still being made.
    void draw(const Control &root);
    void invalidate();

    // The view of the last present.
    Rect view() const;
    SceneRenderer &scene();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kv
