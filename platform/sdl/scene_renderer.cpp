#include "platform/sdl/scene_renderer.h"

#include "platform/sdl/fonts.h"
#include "platform/sdl/sdl_handles.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kv {

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    SDL_Rect sdl() const { return SDL_Rect{x, y, w, h}; }
};

Rect intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

uint8_t red(uint32_t c) {
    return static_cast<uint8_t>(c >> 24);
}
uint8_t green(uint32_t c) {
    return static_cast<uint8_t>(c >> 16);
}
uint8_t blue(uint32_t c) {
    return static_cast<uint8_t>(c >> 8);
}
uint8_t alpha(uint32_t c) {
    return static_cast<uint8_t>(c);
}

// The look of the push buttons, which the game never shows.
constexpr uint32_t kButtonFace = rgba(212, 208, 200);
constexpr uint32_t kButtonEdge = rgba(128, 128, 128);
constexpr int kButtonFontPx = 11;
// Text textures are few (captions change rarely); the bound only guards against a caption
// that changes every frame.
constexpr size_t kTextCacheLimit = 512;

} // namespace

struct SceneRenderer::Impl {
    SDL_Renderer* r;
    int scale = 1;

    struct PictureTextures {
        PictureRef keep; // holds the picture so that its address cannot be reused while cached
        sdl::TexturePtr plain, keyed;
        bool plainTried = false, keyedTried = false;
    };
    std::unordered_map<const Picture*, PictureTextures> pictures;
    size_t pictureTextures = 0;

    using TextKey = std::tuple<std::string, int, bool, uint32_t>;
    struct TextTexture {
        sdl::TexturePtr tex;
        int w = 0, h = 0;
    };
    std::map<TextKey, TextTexture> texts;
    std::map<std::pair<int, bool>, sdl::FontPtr> fonts;
    bool fontFailed = false;

    sdl::TexturePtr canvas;
    int canvasW = 0, canvasH = 0;
    uint32_t canvasFormat;

    Impl(SDL_Renderer* renderer, uint32_t format)
        : r(renderer), canvasFormat(format ? format : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888)) {}

    Rect phys(int x, int y, int w, int h) const { return Rect{x * scale, y * scale, w * scale, h * scale}; }

    void setClip(const Rect& clip) {
        const SDL_Rect c = clip.sdl();
        SDL_RenderSetClipRect(r, &c);
    }

    // `area` is already cut to what may be painted; the clip is set anyway, since another
    // control's clip may still be in force.
    void fill(const Rect& area, uint32_t colour) {
        if (area.empty()) return;
        setClip(area);
        SDL_SetRenderDrawBlendMode(r, alpha(colour) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, red(colour), green(colour), blue(colour), alpha(colour));
        const SDL_Rect a = area.sdl();
        SDL_RenderFillRect(r, &a);
    }

    // The texture of a picture, drawn plain or with its lower-left colour left out; made once.
    SDL_Texture* pictureTexture(const PictureRef& pic, bool transparent) {
        PictureTextures& e = pictures[pic.get()];
        if (!e.keep) e.keep = pic;
        sdl::TexturePtr& slot = transparent ? e.keyed : e.plain;
        bool& tried = transparent ? e.keyedTried : e.plainTried;
        if (tried) return slot.get();
        tried = true;
        if (pic->width <= 0 || pic->height <= 0 ||
            pic->pixels.size() < static_cast<size_t>(pic->width) * static_cast<size_t>(pic->height))
            return nullptr;
        const uint32_t key = pic->lowerLeft();
        std::vector<uint32_t> argb(pic->pixels.size());
        bool translucent = false;
        for (size_t i = 0; i < argb.size(); ++i) {
            const uint32_t p = pic->pixels[i];
            if (transparent && p == key) {
                argb[i] = 0;
                translucent = true;
                continue;
            }
            argb[i] = (p >> 8) | (p << 24);
            translucent = translucent || alpha(p) != 255;
        }
        slot.reset(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pic->width,
                                     pic->height));
        if (!slot || SDL_UpdateTexture(slot.get(), nullptr, argb.data(), pic->width * 4) != 0) {
            std::fprintf(stderr, "Kelvarn: picture %s not drawn: %s\n", pic->name.c_str(), SDL_GetError());
            slot.reset();
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot.get(), translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        ++pictureTextures;
        return slot.get();
    }

    TTF_Font* font(int px, bool bold) {
        auto& slot = fonts[{px, bold}];
        if (!slot && !fontFailed) {
            const FontBytes f = embeddedFont(bold);
            slot.reset(TTF_OpenFontRW(SDL_RWFromConstMem(f.data, static_cast<int>(f.size)), 1, px));
            if (!slot) {
                std::fprintf(stderr, "Kelvarn: font not loaded: %s\n", SDL_GetError());
                fontFailed = true; // texts stay blank rather than failing every frame
            }
        }
        return slot.get();
    }

    const TextTexture* text(const std::string& caption, int px, bool bold, uint32_t colour) {
        if (caption.empty() || px <= 0) return nullptr;
        TextKey key{caption, px, bold, colour};
        if (auto it = texts.find(key); it != texts.end()) return it->second.tex ? &it->second : nullptr;
        if (texts.size() >= kTextCacheLimit) texts.clear();
        TextTexture& t = texts[key];
        TTF_Font* f = font(px, bold);
        if (!f) return nullptr;
        const SDL_Color c{red(colour), green(colour), blue(colour), alpha(colour)};
        sdl::SurfacePtr s(TTF_RenderUTF8_Blended(f, caption.c_str(), c));
        if (!s) return nullptr;
        t.tex.reset(SDL_CreateTextureFromSurface(r, s.get()));
        if (!t.tex) return nullptr;
        SDL_SetTextureBlendMode(t.tex.get(), SDL_BLENDMODE_BLEND);
        t.w = s->w;
        t.h = s->h;
        return &t;
    }

    void copy(SDL_Texture* tex, const Rect& dst, const Rect& clip) {
        if (!tex || clip.empty()) return;
        setClip(clip);
        const SDL_Rect d = dst.sdl();
        SDL_RenderCopy(r, tex, nullptr, &d);
    }

    void drawImage(const Image& img, const Rect& bounds, const Rect& clip) {
        if (!img.Picture) return;
        SDL_Texture* tex = pictureTexture(img.Picture, img.Transparent);
        const Rect dst =
            img.Stretch ? bounds
                        : Rect{bounds.x, bounds.y, img.Picture->width * scale, img.Picture->height * scale};
        copy(tex, dst, intersect(clip, bounds));
    }

    void drawLabel(const Label& l, const Rect& bounds, const Rect& clip) {
        const TextTexture* t = text(l.Caption, l.FontPx * scale, l.Bold, l.Color);
        // A fixed-size label whose text is wider than the label takes a smaller size of the
        // font rather than losing its ends: our font runs wider than the one it was laid out for.
        for (int px = l.FontPx - 1; t && !l.AutoSize && t->w > bounds.w && px >= l.FontPx * 2 / 3; --px)
            t = text(l.Caption, px * scale, l.Bold, l.Color);
        Rect area = bounds;
        if (l.AutoSize) area = Rect{bounds.x, bounds.y, t ? t->w : 0, t ? t->h : 0};
        const Rect visible = intersect(clip, area);
        if (visible.empty()) return;
        if (!l.TransparentBack) fill(visible, l.BackColor);
        if (!t) return;
        const int x = l.Centered && !l.AutoSize ? area.x + (area.w - t->w) / 2 : area.x;
        copy(t->tex.get(), Rect{x, area.y, t->w, t->h}, visible);
    }

    void drawGauge(const Gauge& g, const Rect& bounds, const Rect& clip) {
        fill(intersect(clip, bounds), g.BackColor);
        if (g.MaxValue <= 0) return;
        const int w = static_cast<int>(static_cast<int64_t>(bounds.w) * g.Progress() / g.MaxValue);
        fill(intersect(clip, Rect{bounds.x, bounds.y, w, bounds.h}), g.ForeColor);
    }

    void drawButton(const Button& b, const Rect& bounds, const Rect& clip) {
        const Rect visible = intersect(clip, bounds);
        if (visible.empty()) return;
        fill(visible, kButtonEdge);
        fill(intersect(visible,
                       Rect{bounds.x + scale, bounds.y + scale, bounds.w - 2 * scale, bounds.h - 2 * scale}),
             kButtonFace);
        if (const TextTexture* t = text(b.Caption, kButtonFontPx * scale, false, rgba(0, 0, 0)))
            copy(t->tex.get(),
                 Rect{bounds.x + (bounds.w - t->w) / 2, bounds.y + (bounds.h - t->h) / 2, t->w, t->h},
                 visible);
    }

    // (ox, oy): the parent's top-left in game pixels; clip: what may be painted, in target pixels.
    void drawControl(const Control& c, int ox, int oy, const Rect& clip) {
        if (!c.Visible) return;
        const int x = ox + c.Left, y = oy + c.Top;
        const Rect bounds = phys(x, y, c.Width, c.Height);
        switch (c.kind()) {
        case ControlKind::Panel: {
            const Rect inner = intersect(clip, bounds);
            if (inner.empty()) return;
            fill(inner, static_cast<const Panel&>(c).Color);
            break;
        }
        case ControlKind::Image: drawImage(static_cast<const Image&>(c), bounds, clip); break;
        case ControlKind::Label: drawLabel(static_cast<const Label&>(c), bounds, clip); break;
        case ControlKind::Gauge: drawGauge(static_cast<const Gauge&>(c), bounds, clip); break;
        case ControlKind::Button: drawButton(static_cast<const Button&>(c), bounds, clip); break;
        }
        if (c.children().empty()) return;
        const Rect inner = intersect(clip, bounds);
        if (inner.empty()) return;
        for (const Control* child : c.children()) drawControl(*child, x, y, inner);
    }

    void clearTarget() {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }

    // The game-sized canvas that a scaled frame is drawn on first.
    bool useCanvas(int w, int h) {
        if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(r)) return false;
        if (!canvas || canvasW != w || canvasH != h) {
            canvas.reset(SDL_CreateTexture(r, canvasFormat, SDL_TEXTUREACCESS_TARGET, w, h));
            if (!canvas) return false;
            SDL_SetTextureBlendMode(canvas.get(), SDL_BLENDMODE_NONE);
            canvasW = w;
            canvasH = h;
        }
        return SDL_SetRenderTarget(r, canvas.get()) == 0;
    }

    void draw(const Control& root, int s) {
        s = std::max(1, s);
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(r, &w, &h) != 0) return;
        int ox = 0, oy = 0;
        if (root.Parent) absolutePosition(*root.Parent, ox, oy);
        // Scaled, the frame is drawn at the game's own size and then enlarged once with
        // nearest-neighbour: every game pixel a sharp block, for the cost of one copy instead of
        // scaling each of the ~1500 tiles.
        if (s > 1 && useCanvas(w / s, h / s)) {
            scale = 1;
            clearTarget();
            drawControl(root, ox, oy, Rect{0, 0, canvasW, canvasH});
            SDL_SetRenderTarget(r, nullptr);
            clearTarget();
            const SDL_Rect dst{0, 0, canvasW * s, canvasH * s};
            SDL_RenderCopy(r, canvas.get(), nullptr, &dst);
            return;
        }
        // Unscaled, or a renderer without render targets: each control drawn at the scale.
        scale = s;
        clearTarget();
        drawControl(root, ox, oy, Rect{0, 0, w, h});
        SDL_RenderSetClipRect(r, nullptr);
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, uint32_t canvasFormat)
    : impl_(std::make_unique<Impl>(renderer, canvasFormat)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(const Control& root, int scale) {
    impl_->draw(root, scale);
}

size_t SceneRenderer::pictureTextureCount() const {
    return impl_->pictureTextures;
}

size_t SceneRenderer::textTextureCount() const {
    return static_cast<size_t>(std::count_if(impl_->texts.begin(), impl_->texts.end(),
                                             [](const auto& kv) { return bool(kv.second.tex); }));
}

} // namespace kv
