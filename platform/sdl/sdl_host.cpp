// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/sdl_host.h"

#include "platform/application.h"
#include "platform/sdl/sdl_handles.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace kv {

bool IsRealVideoDriver(const std::string &driver, const char *asked) {
    if (driver != "offscreen" && driver != "dummy" && driver != "evdev")
        return true;
    // Asked for by name (SDL_VIDEODRIVER may list several, comma-separated): tests and
    // benchmarks run the game on purpose without a screen.
    const std::string list = asked ? asked : "";
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver.c_str()) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0)
        sdl::fail("TTF_Init");
}

FontLibrary::~FontLibrary() {
    TTF_Quit();
}

SdlVideo::SdlVideo(const std::function<void()> &meanwhile) {
    // SDL 2 takes no lock on its hints, so they are set here, before the helper starts. While
    // it runs, the helper only reads them (a new texture's scale quality), and SDL's start only
    // adds the hints it watches, each made whole and then put at the head of the list. SDL's
    // X11 start also sets the C locale for a moment: the helper's work must not depend on it.
    SDL_SetHint(SDL_HINT_APP_NAME, kAppTitle);
    // A stretched picture stays pixel art: sharp, never blurred.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    std::exception_ptr failed;
    const auto work = [&meanwhile, &failed] {
        try {
            meanwhile();
        } catch (...) {
            failed = std::current_exception();
        }
    };
    bool started = false;
    {
        std::thread helper;
        if (meanwhile) {
            try {
                helper = std::thread(work);
            } catch (const std::system_error &) { // no thread to be had: the work is done first
                work();
            }
        }
        started = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (helper.joinable())
            helper.join();
    } // the helper has ended
    if (!started)
        sdl::fail("SDL_Init");
    // With no display SDL falls back to a driver that draws nowhere, and the game would run
    // unseen until killed.
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!IsRealVideoDriver(driver ? driver : "", SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        SDL_Quit();
        const char *display = SDL_getenv("DISPLAY");
        throw NoDisplayError(
            std::string("cannot open a window: no X or Wayland display answers (") +
            (display && *display ? "DISPLAY=" + std::string(display) : "DISPLAY is not set") + ")");
    }
    if (failed) {
        SDL_Quit();
        std::rethrow_exception(failed);
    }
    // The game reads key presses only; no text input, no on-screen keyboard or IME.
    SDL_StopTextInput();
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

// System cursors, made on first use (they need the video subsystem) and kept for the run.
struct SdlHost::Cursors {
    sdl::CursorPtr arrow, hand, cross;
    SDL_Cursor *get(CursorKind k) {
        sdl::CursorPtr &slot = k == CursorKind::Hand    ? hand
                               : k == CursorKind::Cross ? cross
                                                        : arrow;
        if (!slot) {
            const SDL_SystemCursor id = k == CursorKind::Hand    ? SDL_SYSTEM_CURSOR_HAND
                                        : k == CursorKind::Cross ? SDL_SYSTEM_CURSOR_CROSSHAIR
                                                                 : SDL_SYSTEM_CURSOR_ARROW;
            slot.reset(SDL_CreateSystemCursor(id));
        }
        return slot.get();
    }
};

SdlHost::SdlHost() : cursors_(std::make_unique<Cursors>()) {}

SdlHost::~SdlHost() = default;

int64_t SdlHost::nowMs() const {
    return static_cast<int64_t>(SDL_GetTicks64());
}

void SdlHost::showMessage(const std::string &text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kAppTitle, text.c_str(), window_) !=
        0) {
        // No way to show a box (no display): the text must not be lost.
        std::fprintf(stderr, "kelvarn: %s\n", text.c_str());
    }
}

void SdlHost::setCursor(CursorKind kind) {
    if (kind == shown_ && SDL_GetCursor() == cursors_->get(kind))
        return;
    // A cursor that cannot be made (no mouse) leaves the current one.
    if (SDL_Cursor *c = cursors_->get(kind)) {
        SDL_SetCursor(c);
        shown_ = kind;
    }
}

void reportStartupFailure(const std::string &text) {
    std::fprintf(stderr, "kelvarn: %s\n", text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kAppTitle, text.c_str(), nullptr);
}

} // namespace kv
