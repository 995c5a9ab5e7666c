#pragma once
// The game's one window: borderless, covering the display's usable area, black, with the
// fixed-size game drawn in whole-number scale so that it stays sharp on large screens.
#include "platform/application.h"

#include <memory>

struct SDL_Window;

namespace kv {

// The largest whole factor s with 800 s <= width and 600 s <= height; at least 1.
int displayScale(int width, int height);

class GameWindow {
public:
    // Created hidden; throws when SDL cannot make the window or a renderer for it.
    GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    SDL_Window* handle() const;
    void show();
    // The window's size in screen pixels, and the scale the game is drawn at.
    void size(int& w, int& h) const;
    int scale() const;
    // Hands the game the size it sees (the window's size divided by the scale); runs the
    // game's resize handler.
    void resizeGame(Application& app) const;
    // Draws the game and puts the frame on screen.
    void present(Application& app);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kv
