// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/game_window.h"

#include "platform/assets.h"
#include "platform/sdl/game_frame.h"
#include "platform/sdl/sdl_handles.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace kv {

namespace {

void giveIcon(SDL_Window *w) {
    if (!AssetExists("icon"))
        return;
    const PictureRef pic = AssetPicture("icon");
    if (pic->width <= 0 || pic->height <= 0)
        return;
    std::vector<uint32_t> argb(static_cast<size_t>(pic->width) * static_cast<size_t>(pic->height));
    pic->write(argb.data(), pic->width, [](uint32_t p) { return (p >> 8) | (p << 24); });
    sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), pic->width, pic->height, 32,
                                                         pic->width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (s)
        SDL_SetWindowIcon(w, s.get()); // the window keeps its own copy
}

// The display's area that windows may use (without panels and docks).
SDL_Rect usableArea(SDL_Window *w) {
    const int display = w ? std::max(0, SDL_GetWindowDisplayIndex(w)) : 0;
    SDL_Rect area{0, 0, kGameWidth, kGameHeight};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0)
        if (SDL_GetDisplayBounds(display, &area) != 0)
            area = SDL_Rect{0, 0, kGameWidth, kGameHeight};
    return area;
}

// The smallest a resizable window may be made. Only a resizable window needs it: setting it
// also sets the window's size again, which waits for the display server more than once.
void limitShrinking(SDL_Window *w) {
    SDL_SetWindowMinimumSize(w, kGameWidth / 4, kGameHeight / 4);
}

// A window's first size: the game at the largest whole factor that fits the desktop, centred.
SDL_Rect windowedPlace(const SDL_Rect &area) {
    const int s = displayScale(area.w, area.h);
    const int w = kGameWidth * s, h = kGameHeight * s;
    return SDL_Rect{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
}

// A remembered window where it fits the desktop: its size no larger than the usable area, its
// place kept when its top-left corner lies well inside that area, else centred.
SDL_Rect rememberedPlace(const SDL_Rect &area, const WindowPlace &p) {
    if (p.width <= 0 || p.height <= 0)
        return windowedPlace(area);
    const int w = std::clamp(p.width, kGameWidth / 4, std::max(kGameWidth / 4, area.w));
    const int h = std::clamp(p.height, kGameHeight / 4, std::max(kGameHeight / 4, area.h));
    constexpr int kGrip = 64; // enough of the window on the desktop to take hold of it
    const bool fits = p.placed && p.x >= area.x && p.y >= area.y &&
                      p.x + kGrip <= area.x + area.w && p.y + kGrip <= area.y + area.h;
    if (fits)
        return SDL_Rect{p.x, p.y, w, h};
    return SDL_Rect{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
}

// Some desktops (Wayland) never say where a window stands; a place read there means nothing.
bool desktopTellsPlaces() {
    const char *driver = SDL_GetCurrentVideoDriver();
    return !(driver && std::string_view(driver) == "wayland");
}

} // namespace

struct GameWindow::Impl {
    DisplayMode mode;
    sdl::WindowPtr window;
    std::unique_ptr<GameFrame> frame;
    bool hasIcon = false;
    WindowPlace windowed; // the window's size and place as a window, kept over full screen

    WindowPlace current() const {
        WindowPlace p;
        SDL_GetWindowSize(window.get(), &p.width, &p.height);
        if (desktopTellsPlaces()) {
            SDL_GetWindowPosition(window.get(), &p.x, &p.y);
            p.placed = true;
        }
        return p;
    }

    void place() {
        SDL_Window *w = window.get();
        const SDL_Rect area = usableArea(w);
        if (mode.fullscreen) {
            SDL_SetWindowResizable(w, SDL_FALSE);
            SDL_SetWindowBordered(w, SDL_FALSE);
            SDL_SetWindowPosition(w, area.x, area.y);
            SDL_SetWindowSize(w, area.w, area.h);
        } else {
            const SDL_Rect r = rememberedPlace(area, windowed);
            SDL_SetWindowBordered(w, SDL_TRUE);
            SDL_SetWindowResizable(w, SDL_TRUE);
            limitShrinking(w);
            SDL_SetWindowSize(w, r.w, r.h);
            SDL_SetWindowPosition(w, r.x, r.y);
        }
        frame->invalidate();
    }
};

GameWindow::GameWindow(const DisplayMode &mode) : GameWindow(mode, nullptr) {}

GameWindow::GameWindow(const DisplayMode &mode, std::unique_ptr<GameFrame> frame)
    : GameWindow(mode, std::move(frame), WindowPlace{}) {}

GameWindow::GameWindow(const DisplayMode &mode, std::unique_ptr<GameFrame> frame,
                       const WindowPlace &windowed)
    : impl_(std::make_unique<Impl>()) {
    impl_->mode = mode;
    impl_->windowed = windowed;
    impl_->frame = frame ? std::move(frame) : std::make_unique<GameFrame>();
    // The frame is put on the window's own surface, in shared memory: a GL context for it would
    // cost a hundred milliseconds at start and gain nothing for one enlarged copy. The player
    // may still ask for one (SDL_FRAMEBUFFER_ACCELERATION in the environment wins).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const SDL_Rect area = usableArea(nullptr);
    const SDL_Rect r = mode.fullscreen ? area : rememberedPlace(area, windowed);
    const Uint32 flags =
        SDL_WINDOW_HIDDEN | (mode.fullscreen ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE);
    impl_->window =
        sdl::own(SDL_CreateWindow(kAppTitle, r.x, r.y, r.w, r.h, flags), "SDL_CreateWindow");
    if (!mode.fullscreen)
        limitShrinking(impl_->window.get());
}

GameWindow::~GameWindow() = default;

SDL_Window *GameWindow::handle() const {
    return impl_->window.get();
}

void GameWindow::show() {
    SDL_ShowWindow(impl_->window.get());
    SDL_RaiseWindow(impl_->window.get());
}

void GameWindow::setIcon() {
    if (impl_->hasIcon)
        return;
    impl_->hasIcon = true;
    giveIcon(impl_->window.get());
}

const DisplayMode &GameWindow::mode() const {
    return impl_->mode;
}

void GameWindow::setMode(const DisplayMode &mode) {
    const bool moved = mode.fullscreen != impl_->mode.fullscreen;
    if (moved && mode.fullscreen)
        impl_->windowed = impl_->current(); // to come back to
    impl_->mode = mode;
    if (moved)
        impl_->place();
    impl_->frame->invalidate();
}

WindowPlace GameWindow::windowedPlace() const {
    return impl_->mode.fullscreen ? impl_->windowed : impl_->current();
}

void GameWindow::size(int &w, int &h) const {
    SDL_GetWindowSize(impl_->window.get(), &w, &h);
}

Rect GameWindow::view() const {
    int w = 0, h = 0;
    size(w, h);
    return gameView(w, h, impl_->mode.scale);
}

void GameWindow::toGame(int wx, int wy, int &gx, int &gy) const {
    windowToGame(view(), wx, wy, gx, gy);
}

void GameWindow::resizeGame(Application &app) const {
    app.resize(kGameWidth, kGameHeight);
}

void GameWindow::invalidate() {
    impl_->frame->invalidate();
}

bool GameWindow::present(Application &app) {
    SDL_Window *w = impl_->window.get();
    SDL_Surface *screen = SDL_GetWindowSurface(w);
    if (!screen)
        return false;
    const std::vector<Rect> parts = impl_->frame->present(app.form(), screen, impl_->mode.scale);
    if (parts.empty())
        return false;
    std::vector<SDL_Rect> rects;
    rects.reserve(parts.size());
    for (const Rect &r : parts)
        rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(w, rects.data(), static_cast<int>(rects.size()));
    return true;
}

} // namespace kv
