// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/game_frame.h"

#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_handles.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace kv {

namespace {
// A screen the scaler may write straight into: four bytes a pixel, laid out as the frame.
bool sameLayout(const SDL_PixelFormat *a, const SDL_PixelFormat *b) {
    return a->BytesPerPixel == 4 && b->BytesPerPixel == 4 && a->Rmask == b->Rmask &&
           a->Gmask == b->Gmask && a->Bmask == b->Bmask;
}
} // namespace

struct GameFrame::Impl {
    sdl::SurfacePtr frame;
    sdl::RendererPtr renderer;
    std::unique_ptr<SceneRenderer> scene;
    std::optional<FrameScaler> scaler;
    // What the screen was last written for: a change of any of them writes it all again.
    SDL_Surface *screen = nullptr;
    int screenW = 0, screenH = 0;
    ScaleMode mode = ScaleMode::Fit;
    Rect view;
    bool whole = true;
    std::vector<Rect> drawn; // in the game's frame since the last present, not yet on the screen
    sdl::SurfacePtr staging; // for a screen of another pixel layout, converted by SDL's blit

    Impl()
        : frame(sdl::own(SDL_CreateRGBSurfaceWithFormat(0, kGameWidth, kGameHeight, 32,
                                                        SDL_PIXELFORMAT_ARGB8888),
                         "frame surface")),
          renderer(sdl::own(SDL_CreateSoftwareRenderer(frame.get()), "frame renderer")),
          scene(std::make_unique<SceneRenderer>(renderer.get(), frame.get())) {}

    // `part` in screen pixels, on the screen and inside the view; the scaler counts from the
    // view's corner, which may lie off the screen (a whole factor on a screen smaller than it).
    static void put(FrameScaler &with, const Rect &view, const SDL_Surface *from, SDL_Surface *dst,
                    const Rect &part) {
        const Rect inView{part.x - view.x, part.y - view.y, part.w, part.h};
        uint32_t *at = static_cast<uint32_t *>(dst->pixels) +
                       static_cast<ptrdiff_t>(part.y) * (dst->pitch / 4) + part.x;
        with.scale(static_cast<const uint32_t *>(from->pixels), from->pitch / 4, inView, at,
                   dst->pitch / 4);
    }

    // A large part (a whole frame: the start, a resize, an expose) is written in bands of
    // rows, taken in turn by this thread and up to three helpers, each with a scaler of its
    // own. Most of its time goes to the screen's fresh pages, which the system makes one at a
    // time as they are first written; the threads make them side by side. A helper that is
    // slow to start finds the bands taken: this thread never waits for more than the bands
    // already begun.
    void putLarge(SDL_Surface *dst, const Rect &part) {
        constexpr int64_t kPixelsABand = 64 * 1024;
        const int bands = static_cast<int>(
            std::clamp<int64_t>(int64_t{part.w} * part.h / kPixelsABand, 1, part.h));
        const int helpers =
            std::min({3, bands - 1, static_cast<int>(std::thread::hardware_concurrency()) - 1});
        if (helpers <= 0) {
            put(*scaler, view, frame.get(), dst, part);
            return;
        }
        std::atomic<int> next{0};
        const auto work = [this, dst, part, bands, &next](FrameScaler &with) {
            for (int i; (i = next.fetch_add(1)) < bands;) {
                const int y0 = part.y + part.h * i / bands, y1 = part.y + part.h * (i + 1) / bands;
                put(with, view, frame.get(), dst, Rect{part.x, y0, part.w, y1 - y0});
            }
        };
        std::vector<std::thread> started;
        for (int i = 0; i < helpers; ++i) {
            try {
                started.emplace_back([work, own = *scaler]() mutable { work(own); });
            } catch (const std::system_error &) { // no thread to be had: the bands stay here
                break;
            }
        }
        work(*scaler);
        for (std::thread &t : started)
            t.join();
    }

    // Everything of the screen but `shown`, which is written whole next.
    static void blackBorder(SDL_Surface *dst, const Rect &shown) {
        const Uint32 black = SDL_MapRGB(dst->format, 0, 0, 0);
        if (shown.empty()) {
            SDL_FillRect(dst, nullptr, black);
            return;
        }
        const int right = shown.x + shown.w, bottom = shown.y + shown.h;
        for (const SDL_Rect band :
             {SDL_Rect{0, 0, dst->w, shown.y}, SDL_Rect{0, bottom, dst->w, dst->h - bottom},
              SDL_Rect{0, shown.y, shown.x, shown.h},
              SDL_Rect{right, shown.y, dst->w - right, shown.h}})
            if (band.w > 0 && band.h > 0)
                SDL_FillRect(dst, &band, black);
    }

    void draw(const Control &root) {
        const std::vector<Rect> parts = scene->update(root);
        if (parts.empty())
            return;
        SDL_RenderFlush(renderer.get()); // the frame's pixels are read next
        drawn.insert(drawn.end(), parts.begin(), parts.end());
    }

    std::vector<Rect> present(const Control &root, SDL_Surface *s, ScaleMode m) {
        if (!s)
            return {};
        if (s != screen || s->w != screenW || s->h != screenH || m != mode) {
            screen = s;
            screenW = s->w;
            screenH = s->h;
            mode = m;
            view = gameView(s->w, s->h, m);
            scaler.emplace(kGameWidth, kGameHeight, view.w, view.h);
            whole = true;
        }
        draw(root);
        std::vector<Rect> parts = std::move(drawn);
        drawn.clear();
        const Rect screenRect{0, 0, s->w, s->h};
        std::vector<Rect> out;
        if (whole) {
            parts.assign(1, Rect{0, 0, kGameWidth, kGameHeight});
            out.push_back(screenRect);
        }
        if (parts.empty())
            return out;
        const bool direct = sameLayout(s->format, frame->format);
        if (!direct && (!staging || staging->w != s->w || staging->h != s->h)) {
            staging.reset(
                SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888));
            if (!staging)
                return {};
        }
        SDL_Surface *dst = direct ? s : staging.get();
        if (SDL_MUSTLOCK(s))
            SDL_LockSurface(s);
        const Rect shown = intersect(view, screenRect);
        if (whole) {
            blackBorder(dst, shown);
            whole = false;
        }
        std::vector<Rect> written;
        for (const Rect &game : parts) {
            const Rect part = intersect(gameToWindow(view, game), shown);
            if (part.empty())
                continue;
            putLarge(dst, part);
            written.push_back(part);
        }
        if (SDL_MUSTLOCK(s))
            SDL_UnlockSurface(s);
        if (!direct) {
            for (const Rect &r : out.empty() ? written : out) {
                SDL_Rect from{r.x, r.y, r.w, r.h}, to = from;
                SDL_BlitSurface(staging.get(), &from, s, &to);
            }
        }
        return out.empty() ? written : out;
    }
};

GameFrame::GameFrame() : impl_(std::make_unique<Impl>()) {}
GameFrame::~GameFrame() = default;

std::vector<Rect> GameFrame::present(const Control &root, SDL_Surface *screen, ScaleMode mode) {
    return impl_->present(root, screen, mode);
}

void GameFrame::draw(const Control &root) {
    impl_->draw(root);
}

void GameFrame::invalidate() {
    impl_->whole = true; // the game's frame keeps its pixels: only the screen is written anew
}

Rect GameFrame::view() const {
    return impl_->view;
}

SceneRenderer &GameFrame::scene() {
    return *impl_->scene;
}

} // namespace kv
