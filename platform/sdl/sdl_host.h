#pragma once
// The machine the real game runs on: SDL's clock, message boxes and mouse cursors.
// SDL-free, so that the program entry can use it without seeing SDL.
#include "platform/host.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace kv {

// SDL itself for the length of the program: the video subsystem and the font library, with the
// application's name set for the desktop. Throws when SDL cannot start.
class SdlSession {
public:
    SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession();
};

class SdlHost : public Host {
public:
    SdlHost();
    ~SdlHost() override;

    int64_t nowMs() const override;
    // A modal box titled "Kelvarn" over the game's window; returns when it is closed.
    void showMessage(const std::string& text) override;
    void setCursor(CursorKind kind) override;

    // The window that message boxes belong to (may be null).
    void setWindow(SDL_Window* window) { window_ = window; }

private:
    struct Cursors;
    std::unique_ptr<Cursors> cursors_;
    SDL_Window* window_ = nullptr;
    CursorKind shown_ = CursorKind::Default;
};

// A failure before the game could start: shown in a box of its own if the desktop allows it,
// and always written to stderr.
void reportStartupFailure(const std::string& text);

} // namespace kv
