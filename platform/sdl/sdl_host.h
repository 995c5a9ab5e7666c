// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine the real game runs on: SDL's clock, message boxes and mouse cursors.
// SDL-free, so that the program entry can use it without seeing SDL.
#include "platform/host.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace kv {

// No real video driver could open a window: only SDL's offscreen or dummy driver, which the user
// did not ask for (SDL_VIDEODRIVER), would have the game run unseen.
class NoDisplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// SDL's font library, which needs nothing of the video subsystem and may start before it.
// Throws when it cannot start.
class FontLibrary {
  public:
    FontLibrary();
    FontLibrary(const FontLibrary &) = delete;
    FontLibrary &operator=(const FontLibrary &) = delete;
    ~FontLibrary();
};

// SDL's video subsystem, with the application's name set for the desktop. Throws when SDL
// cannot start, NoDisplayError when it found nothing to show a window on.
//
// Starting it takes tens of milliseconds, mostly talking to the display server. `meanwhile`,
// when given, runs on a thread of its own during that time: work that needs no window and no
// events (surfaces, a software renderer, the font library), such as drawing the first frame.
// It has ended when the constructor returns or throws, and what it throws is thrown here once
// the video has started. What it made outlives this object only if it can be freed after SDL
// stops (surfaces and renderers can; fonts need the font library, so it must be older).
class SdlVideo {
  public:
    explicit SdlVideo(const std::function<void()> &meanwhile = {});
    SdlVideo(const SdlVideo &) = delete;
    SdlVideo &operator=(const SdlVideo &) = delete;
    ~SdlVideo();
};

// SDL for the length of the program: the font library and the video subsystem.
class SdlSession {
  public:
    SdlSession() = default;

  private:
    FontLibrary fonts_;
    SdlVideo video_;
};

class SdlHost : public Host {
  public:
    SdlHost();
    ~SdlHost() override;

    int64_t nowMs() const override;
    // Once the window is there, the game draws its message boxes in it.
    bool hasWindow() const override { return window_ != nullptr; }
    // Before that: SDL's own modal box titled "Kelvarn", or stderr where none can be shown.
    void showMessage(const std::string &text) override;
    void setCursor(CursorKind kind) override;

    // The game's window (null until it exists).
    void setWindow(SDL_Window *window) { window_ = window; }

  private:
    struct Cursors;
    std::unique_ptr<Cursors> cursors_;
    SDL_Window *window_ = nullptr;
    CursorKind shown_ = CursorKind::Default;
};

// Whether a window made by the video driver `driver` would be seen: every driver but SDL's
// offscreen and dummy ones, which count only when `asked` (SDL_VIDEODRIVER) names them.
bool IsRealVideoDriver(const std::string &driver, const char *asked);

// A failure before the game could start: shown in a box of its own if the desktop allows it,
// and always written to stderr.
void reportStartupFailure(const std::string &text);

} // namespace kv
