// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine the real game runs on: SDL's clock, message boxes and mouse cursors.
// SDL-free, so that the program entry can use it without seeing SDL.
#include "platform/host.h"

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

// SDL itself for the length of the program: the video subsystem and the font library, with the
// application's name set for the desktop. Throws when SDL cannot start, NoDisplayError when it
// found nothing to show a window on.
class SdlSession {
  public:
    SdlSession();
    SdlSession(const SdlSession &) = delete;
    SdlSession &operator=(const SdlSession &) = delete;
    ~SdlSession();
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
