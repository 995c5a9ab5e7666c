#include "platform/sdl/game_window.h"

#include "platform/assets.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_handles.h"

#include <algorithm>
#include <vector>

namespace kv {

int displayScale(int width, int height) {
    return std::max(1, std::min(width / 800, height / 600));
}

namespace {

void setIcon(SDL_Window* w) {
    if (!AssetExists("icon")) return;
    const PictureRef pic = AssetPicture("icon");
    if (pic->width <= 0 || pic->height <= 0) return;
    std::vector<uint32_t> argb(pic->pixels.size());
    std::transform(pic->pixels.begin(), pic->pixels.end(), argb.begin(),
                   [](uint32_t p) { return (p >> 8) | (p << 24); });
    sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), pic->width, pic->height, 32,
                                                         pic->width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_SetWindowIcon(w, s.get()); // the window keeps its own copy
}

} // namespace

struct GameWindow::Impl {
    sdl::WindowPtr window;
    sdl::RendererPtr renderer;
    std::unique_ptr<SceneRenderer> scene;
};

GameWindow::GameWindow() : impl_(std::make_unique<Impl>()) {
    SDL_Rect area{0, 0, 800, 600};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0)
        if (SDL_GetDisplayBounds(0, &area) != 0) area = SDL_Rect{0, 0, 800, 600};
    impl_->window = sdl::own(SDL_CreateWindow(kAppTitle, area.x, area.y, area.w, area.h,
                                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN),
                             "SDL_CreateWindow");
    setIcon(impl_->window.get());
    // SDL's software renderer unless the player asks for another (SDL_RENDER_DRIVER): it starts
    // in well under a millisecond where a GL context takes a hundred, and a game-sized frame
    // enlarged once is cheap. The window's framebuffer is then plain shared memory, not GL.
    Uint32 flags = 0;
    if (const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER); !wanted || !*wanted) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        flags = SDL_RENDERER_SOFTWARE;
    }
    impl_->renderer = sdl::own(SDL_CreateRenderer(impl_->window.get(), -1, flags), "SDL_CreateRenderer");
    impl_->scene =
        std::make_unique<SceneRenderer>(impl_->renderer.get(), SDL_GetWindowPixelFormat(impl_->window.get()));
}

GameWindow::~GameWindow() = default;

SDL_Window* GameWindow::handle() const {
    return impl_->window.get();
}

void GameWindow::show() {
    SDL_ShowWindow(impl_->window.get());
    SDL_RaiseWindow(impl_->window.get());
}

void GameWindow::size(int& w, int& h) const {
    SDL_GetWindowSize(impl_->window.get(), &w, &h);
}

int GameWindow::scale() const {
    int w = 0, h = 0;
    size(w, h);
    return displayScale(w, h);
}

void GameWindow::resizeGame(Application& app) const {
    int w = 0, h = 0;
    size(w, h);
    const int s = displayScale(w, h);
    app.resize(w / s, h / s);
}

void GameWindow::present(Application& app) {
    impl_->scene->draw(app.form(), scale());
    SDL_RenderPresent(impl_->renderer.get());
}

} // namespace kv
