// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/scene_renderer.h"

#include "platform/sdl/fonts.h"
#include "platform/sdl/sdl_handles.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kv {

namespace {

SDL_Rect sdlRect(const Rect &r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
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
// Pictures of at most this many pixels are drawn from their decoded pixels, kept once decoded.
constexpr int64_t kDecodedPixels = 48 * 48;

} // namespace

struct SceneRenderer::Impl {
    SDL_Renderer *r;

    // What the renderer learnt about a picture from drawing it whole: whether it paints every
    // pixel of its area without blending, drawn plain and drawn with its lower-left colour left
    // out. Until a picture is drawn whole, a panel's fill under it is drawn.
    enum class Cover : uint8_t { Unknown, Opaque, SeeThrough };
    struct PictureFacts {
        PictureRef keep; // holds the picture so that its address cannot be reused while kept
        Cover plain = Cover::Unknown, keyed = Cover::Unknown;
    };
    std::unordered_map<const Picture *, PictureFacts> pictures;

    using TextKey = std::tuple<std::string, int, bool, uint32_t>;
    struct TextTexture {
        sdl::TexturePtr tex;
        int w = 0, h = 0;
    };
    std::map<TextKey, TextTexture> texts;
    std::map<std::pair<int, bool>, sdl::FontPtr> fonts;
    bool fontFailed = false;

    SDL_Surface *surface;

    Impl(SDL_Renderer *renderer, SDL_Surface *target) : r(renderer), surface(target) {}

    void setClip(const Rect &clip) {
        const SDL_Rect c = sdlRect(clip);
        SDL_RenderSetClipRect(r, &c);
    }

    // `area` is already cut to what may be painted; the clip is set anyway, since another
    // control's clip may still be in force.
    void fill(const Rect &area, uint32_t colour) {
        if (area.empty())
            return;
        setClip(area);
        SDL_SetRenderDrawBlendMode(r,
                                   alpha(colour) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, red(colour), green(colour), blue(colour), alpha(colour));
        const SDL_Rect a = sdlRect(area);
        SDL_RenderFillRect(r, &a);
    }

    // A picture's pixel (0xRRGGBBAA) put over the target's (0xAARRGGBB): copied where opaque,
    // left out where clear, blended between.
    static void paint(uint32_t &dst, uint32_t p) {
        const uint32_t a = alpha(p), c = argb(p);
        if (a == 255) {
            dst = c;
            return;
        }
        if (a == 0)
            return;
        // As SDL's own blend: each channel s a / 255 + d (255 - a) / 255, each share rounded
        // down; the alpha a + d (255 - a) / 255.
        const auto over = [a](uint32_t sc, uint32_t dc) {
            return sc * a / 255 + dc * (255 - a) / 255;
        };
        const uint32_t d = dst;
        dst = over(255, d >> 24) << 24 | over((c >> 16) & 0xFF, (d >> 16) & 0xFF) << 16 |
              over((c >> 8) & 0xFF, (d >> 8) & 0xFF) << 8 | over(c & 0xFF, d & 0xFF);
    }

    static uint32_t argb(uint32_t rgbaPixel) { return (rgbaPixel >> 8) | (rgbaPixel << 24); }

    // Writes the part `area` of a picture whose top-left lands at `at` straight from its coded
    // form into the target's pixels: no texture, and no pixels kept beside the code but those
    // of small pictures.
    void drawPicture(const PictureRef &ref, int atX, int atY, const Rect &area, bool keyed) {
        SDL_RenderFlush(r); // what the renderer drew before lies beneath
        const Picture &pic = *ref;
        const uint32_t key = pic.lowerLeft();
        const int pitch = surface->pitch / 4;
        bool opaque = true; // every pixel drawn was copied as it stands
        uint32_t *row = nullptr;
        const auto span = [&](int x, int n, const uint32_t *own, uint32_t colour) {
            uint32_t *to = row + x;
            if (!own) {
                if (keyed && colour == key) {
                    opaque = false;
                } else if (alpha(colour) == 255) {
                    std::fill_n(to, n, argb(colour));
                } else {
                    opaque = false;
                    for (int i = 0; i < n; ++i)
                        paint(to[i], colour);
                }
                return;
            }
            // Most stretches are opaque throughout and none left out: a plain copy.
            uint32_t seeThrough = 0;
            for (int i = 0; i < n; ++i)
                seeThrough |= (~own[i] & 0xFFu) | uint32_t{keyed && own[i] == key};
            if (!seeThrough) {
                std::transform(own, own + n, to, argb);
                return;
            }
            opaque = false;
            for (int i = 0; i < n; ++i)
                if (!(keyed && own[i] == key))
                    paint(to[i], own[i]);
        };
        // A small picture (a tile, a blast's frame) is drawn from its pixels, decoded once: its
        // rows are too short for the walk along its runs to pay.
        const bool small = int64_t{pic.width} * pic.height <= kDecodedPixels;
        const uint32_t *pixels = small ? pic.pixels().data() : nullptr;
        // A picture opaque throughout, drawn plain (the backgrounds and panels), is decoded
        // straight into the target.
        const bool plain = !pixels && !keyed && pic.opaque();
        const int x0 = area.x - atX, x1 = area.x + area.w - atX;
        for (int y = area.y; y < area.y + area.h; ++y) {
            row =
                static_cast<uint32_t *>(surface->pixels) + static_cast<ptrdiff_t>(y) * pitch + atX;
            if (pixels)
                span(x0, x1 - x0, pixels + static_cast<ptrdiff_t>(y - atY) * pic.width + x0, 0);
            else if (plain)
                pic.writeRow(y - atY, x0, x1, row + x0, [](uint32_t p) { return argb(p); });
            else
                pic.forEachInRow(y - atY, x0, x1, span);
        }
        if (area == Rect{atX, atY, pic.width, pic.height}) {
            PictureFacts &f = pictures[&pic];
            f.keep = ref;
            (keyed ? f.keyed : f.plain) = opaque ? Cover::Opaque : Cover::SeeThrough;
        }
    }

    // A picture enlarged or shrunk to `dst`: each pixel takes the picture's pixel at its centre.
    void drawStretched(const Picture &pic, const Rect &dst, const Rect &area, bool keyed) {
        if (dst.empty())
            return;
        SDL_RenderFlush(r);
        const uint32_t key = pic.lowerLeft();
        const std::vector<uint32_t> &pixels = pic.pixels();
        const int pitch = surface->pitch / 4;
        for (int y = area.y; y < area.y + area.h; ++y) {
            const int64_t sy = (int64_t{2 * (y - dst.y) + 1} * pic.height) / (2 * int64_t{dst.h});
            uint32_t *row =
                static_cast<uint32_t *>(surface->pixels) + static_cast<ptrdiff_t>(y) * pitch;
            for (int x = area.x; x < area.x + area.w; ++x) {
                const int64_t sx =
                    (int64_t{2 * (x - dst.x) + 1} * pic.width) / (2 * int64_t{dst.w});
                const uint32_t p = pixels[static_cast<size_t>(sy * pic.width + sx)];
                if (!(keyed && p == key))
                    paint(row[x], p);
            }
        }
    }

    TTF_Font *font(int px, bool bold) {
        auto &slot = fonts[{px, bold}];
        if (!slot && !fontFailed) {
            const std::vector<unsigned char> &f = systemFont(bold);
            if (!f.empty())
                slot.reset(TTF_OpenFontRW(SDL_RWFromConstMem(f.data(), static_cast<int>(f.size())),
                                          1, px));
            if (!slot) {
                if (!f.empty())
                    std::fprintf(stderr, "kelvarn: font not loaded: %s\n", SDL_GetError());
                fontFailed = true; // texts stay blank rather than failing every frame
            }
        }
        return slot.get();
    }

    const TextTexture *text(const std::string &caption, int px, bool bold, uint32_t colour) {
        if (caption.empty() || px <= 0)
            return nullptr;
        TextKey key{caption, px, bold, colour};
        if (auto it = texts.find(key); it != texts.end())
            return it->second.tex ? &it->second : nullptr;
        if (texts.size() >= kTextCacheLimit)
            texts.clear();
        TextTexture &t = texts[key];
        TTF_Font *f = font(px, bold);
        if (!f)
            return nullptr;
        const SDL_Color c{red(colour), green(colour), blue(colour), alpha(colour)};
        sdl::SurfacePtr s(TTF_RenderUTF8_Blended(f, caption.c_str(), c));
        if (!s)
            return nullptr;
        t.tex.reset(SDL_CreateTextureFromSurface(r, s.get()));
        if (!t.tex)
            return nullptr;
        SDL_SetTextureBlendMode(t.tex.get(), SDL_BLENDMODE_BLEND);
        t.w = s->w;
        t.h = s->h;
        return &t;
    }

    void copy(SDL_Texture *tex, const Rect &dst, const Rect &clip) {
        if (!tex || clip.empty())
            return;
        setClip(clip);
        const SDL_Rect d = sdlRect(dst);
        SDL_RenderCopy(r, tex, nullptr, &d);
    }

    void drawImage(const Image &img, const Rect &bounds, const Rect &clip) {
        if (!img.Picture || img.Picture->width <= 0 || img.Picture->height <= 0)
            return;
        const Picture &pic = *img.Picture;
        const Rect dst = img.Stretch ? bounds : Rect{bounds.x, bounds.y, pic.width, pic.height};
        const Rect area = intersect(intersect(clip, bounds), dst);
        if (area.empty())
            return;
        if (img.Stretch)
            drawStretched(pic, dst, area, img.Transparent);
        else
            drawPicture(img.Picture, dst.x, dst.y, area, img.Transparent);
    }

    void drawLabel(const Label &l, const Rect &bounds, const Rect &clip) {
        const TextTexture *t = text(l.Caption, l.FontPx, l.Bold, l.Color);
        // A fixed-size label whose text is wider than the label takes a smaller size of the
        // font rather than losing its ends: our font runs wider than the one it was laid out for.
        for (int px = l.FontPx - 1; t && !l.AutoSize && t->w > bounds.w && px >= l.FontPx * 2 / 3;
             --px)
            t = text(l.Caption, px, l.Bold, l.Color);
        Rect area = bounds;
        if (l.AutoSize)
            area = Rect{bounds.x, bounds.y, t ? t->w : 0, t ? t->h : 0};
        const Rect visible = intersect(clip, area);
        if (visible.empty())
            return;
        if (!l.TransparentBack)
            fill(visible, l.BackColor);
        if (!t)
            return;
        const int x = l.Centered && !l.AutoSize ? area.x + (area.w - t->w) / 2 : area.x;
        copy(t->tex.get(), Rect{x, area.y, t->w, t->h}, visible);
    }

    void drawGauge(const Gauge &g, const Rect &bounds, const Rect &clip) {
        fill(intersect(clip, bounds), g.BackColor);
        if (g.MaxValue <= 0)
            return;
        const int w = static_cast<int>(static_cast<int64_t>(bounds.w) * g.Progress() / g.MaxValue);
        fill(intersect(clip, Rect{bounds.x, bounds.y, w, bounds.h}), g.ForeColor);
    }

    void drawButton(const Button &b, const Rect &bounds, const Rect &clip) {
        const Rect visible = intersect(clip, bounds);
        if (visible.empty())
            return;
        fill(visible, kButtonEdge);
        fill(intersect(visible, Rect{bounds.x + 1, bounds.y + 1, bounds.w - 2, bounds.h - 2}),
             kButtonFace);
        if (const TextTexture *t = text(b.Caption, kButtonFontPx, false, rgba(0, 0, 0)))
            copy(t->tex.get(),
                 Rect{bounds.x + (bounds.w - t->w) / 2, bounds.y + (bounds.h - t->h) / 2, t->w,
                      t->h},
                 visible);
    }

    // What an image paints: its bounds, or its picture's size from its corner when smaller.
    static Rect imageArea(const Image &img, const Rect &bounds) {
        if (img.Stretch || !img.Picture)
            return bounds;
        return intersect(bounds, Rect{bounds.x, bounds.y, img.Picture->width, img.Picture->height});
    }

    // A visible child that paints every pixel of `area` without blending: the panel's own fill
    // there would be covered at once.
    bool coveredByChild(const Control &panel, int x, int y, const Rect &area) {
        for (const Control *c : panel.children()) {
            if (!c->Visible || c->kind() != ControlKind::Image)
                continue;
            const auto &img = static_cast<const Image &>(*c);
            if (!img.Picture)
                continue;
            const Rect painted = imageArea(img, Rect{x + c->Left, y + c->Top, c->Width, c->Height});
            if (!painted.contains(area))
                continue;
            const auto known = pictures.find(img.Picture.get());
            if (known != pictures.end() &&
                (img.Transparent ? known->second.keyed : known->second.plain) == Cover::Opaque)
                return true;
        }
        return false;
    }

    // (x, y): the control's top-left; clip: what may be painted. All in target pixels.
    void drawControl(const Control &c, int ox, int oy, const Rect &clip) {
        if (!c.Visible)
            return;
        const int x = ox + c.Left, y = oy + c.Top;
        const Rect bounds{x, y, c.Width, c.Height};
        const Rect inner = intersect(clip, bounds);
        // An auto-sized label may paint beyond its bounds; every other control stays inside.
        if (inner.empty() &&
            !(c.kind() == ControlKind::Label && static_cast<const Label &>(c).AutoSize))
            return;
        switch (c.kind()) {
        case ControlKind::Panel:
            if (!coveredByChild(c, x, y, inner))
                fill(inner, static_cast<const Panel &>(c).Color);
            break;
        case ControlKind::Image:
            drawImage(static_cast<const Image &>(c), bounds, clip);
            break;
        case ControlKind::Label:
            drawLabel(static_cast<const Label &>(c), bounds, clip);
            break;
        case ControlKind::Gauge:
            drawGauge(static_cast<const Gauge &>(c), bounds, clip);
            break;
        case ControlKind::Button:
            drawButton(static_cast<const Button &>(c), bounds, clip);
            break;
        }
        if (c.children().empty() || inner.empty())
            return;
        // A small area to draw again lies outside nearly all of the board's tiles: each is left
        // out at a glance.
        for (const Control *child : c.children())
            if (child->Visible && (!outside(*child, x, y, inner) || paintsBeyond(*child)))
                drawControl(*child, x, y, inner);
    }

    // Whether a control whose parent's corner is at (x, y) lies wholly outside `clip`.
    static bool outside(const Control &c, int x, int y, const Rect &clip) {
        const int left = x + c.Left, top = y + c.Top;
        return left >= clip.x + clip.w || top >= clip.y + clip.h || left + c.Width <= clip.x ||
               top + c.Height <= clip.y;
    }
    static bool paintsBeyond(const Control &c) {
        return c.kind() == ControlKind::Label && static_cast<const Label &>(c).AutoSize;
    }

    void clearTarget() {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }

    // ---- what changed since the last frame ----

    // What each control looked like and where, when it was last drawn. A control that changes
    // a field, moves (or whose parent moves), shows, hides or leaves the tree differs from its
    // record; the areas it covered then and covers now are drawn again.
    struct Seen {
        Rect area;
        uint64_t look = 0;
        uint64_t frame = 0;
    };
    std::unordered_map<const Control *, Seen> seen;
    uint64_t frame = 0;
    bool everything = true;
    // This renderer, as the owner of a tree's marks; the tree it drew last, and its count of
    // removals then.
    const uint64_t id = nextId();
    const Control *drawnRoot = nullptr;
    uint64_t removalsSeen = 0;

    static uint64_t nextId() {
        static std::atomic<uint64_t> count{0};
        return ++count;
    }
    std::vector<Rect> changed;

    void mark(const Rect &area) {
        if (!area.empty())
            changed.push_back(area);
    }

    // What a control may paint, cut to its parent's clip.
    Rect paintArea(const Control &c, const Rect &bounds, const Rect &clip) {
        Rect area = bounds;
        if (c.kind() == ControlKind::Label) {
            const auto &l = static_cast<const Label &>(c);
            if (l.AutoSize) {
                const TextTexture *t = text(l.Caption, l.FontPx, l.Bold, l.Color);
                area = Rect{bounds.x, bounds.y, t ? t->w : 0, t ? t->h : 0};
            }
        }
        return intersect(clip, area);
    }

    // The plain way: every visible control is compared with its record. It runs for the first
    // frame, and whenever the marks cannot be trusted (another renderer took them, or a control
    // left the tree); records of controls it does not reach are dropped after it.
    // `take`: the marks are this renderer's, and are cleared on the way.
    void compare(const Control &c, int ox, int oy, const Rect &clip, bool take) {
        if (take)
            c.clearChanged();
        if (!c.Visible) {
            forget(c);
            return;
        }
        const int x = ox + c.Left, y = oy + c.Top;
        const Rect bounds{x, y, c.Width, c.Height};
        uint64_t look = 0;
        c.digest(look);
        const Rect area = paintArea(c, bounds, clip);
        auto [it, added] = seen.try_emplace(&c, Seen{area, look, frame});
        Seen &s = it->second;
        if (added) {
            mark(area);
        } else if (s.look != look || s.area != area) {
            mark(s.area);
            mark(area);
            s.area = area;
            s.look = look;
        }
        s.frame = frame;
        const Rect inner = intersect(clip, bounds);
        for (const Control *child : c.children())
            compare(*child, x, y, inner, take);
    }

    // The quick way, for every other frame: only the controls marked changed, found by following
    // the marks down from the root. A marked control that moved, was resized, or has just been
    // shown is compared with all it holds, since their places depend on its own.
    void compareMarked(const Control &c, int ox, int oy, const Rect &clip) {
        const bool self = c.changed(), below = c.holdsChanged();
        c.clearChanged();
        if (!c.Visible) {
            if (self)
                forget(c);
            return; // nothing below a hidden control shows; showing it marks it
        }
        const int x = ox + c.Left, y = oy + c.Top;
        const Rect bounds{x, y, c.Width, c.Height};
        if (self) {
            const auto it = seen.find(&c);
            const Rect area = paintArea(c, bounds, clip);
            if (it == seen.end() || it->second.area != area) {
                compare(c, ox, oy, clip, true);
                return;
            }
            uint64_t look = 0;
            c.digest(look);
            Seen &s = it->second;
            if (s.look != look) {
                mark(area);
                s.look = look;
            }
        }
        if (!below)
            return;
        const Rect inner = intersect(clip, bounds);
        for (const Control *child : c.children())
            if (child->changed() || child->holdsChanged())
                compareMarked(*child, x, y, inner);
    }

    // A control hidden: its records, and those of all it held, go, and the areas they covered
    // are drawn again.
    void forget(const Control &c) {
        const auto it = seen.find(&c);
        if (it == seen.end())
            return; // nothing below it was drawn either
        mark(it->second.area);
        seen.erase(it);
        for (const Control *child : c.children())
            forget(*child);
    }

    // For tests of the marks: the controls whose look or place differs from their records, as
    // the plain compare finds them, without changing anything.
    void stale(const Control &c, int ox, int oy, const Rect &clip,
               std::vector<const Control *> &out, size_t &reached) {
        if (!c.Visible)
            return;
        const int x = ox + c.Left, y = oy + c.Top;
        const Rect bounds{x, y, c.Width, c.Height};
        uint64_t look = 0;
        c.digest(look);
        const Rect area = paintArea(c, bounds, clip);
        const auto it = seen.find(&c);
        reached += it != seen.end();
        if (it == seen.end() || it->second.look != look || it->second.area != area)
            out.push_back(&c);
        const Rect inner = intersect(clip, bounds);
        for (const Control *child : c.children())
            stale(*child, x, y, inner, out, reached);
    }

    // Overlapping or nearby areas become one; many become their bounding box, which is cheaper
    // to draw than their many edges.
    static std::vector<Rect> merged(std::vector<Rect> rs) {
        for (bool again = true; again;) {
            again = false;
            for (size_t i = 0; i < rs.size() && !again; ++i)
                for (size_t j = i + 1; j < rs.size() && !again; ++j) {
                    const Rect u = unite(rs[i], rs[j]);
                    const int64_t cost = int64_t{u.w} * u.h;
                    if (cost <= int64_t{rs[i].w} * rs[i].h + int64_t{rs[j].w} * rs[j].h + 64 * 64) {
                        rs[i] = u;
                        rs.erase(rs.begin() + static_cast<ptrdiff_t>(j));
                        again = true;
                    }
                }
        }
        if (rs.size() > 16) {
            Rect all;
            for (const Rect &part : rs)
                all = unite(all, part);
            rs.assign(1, all);
        }
        return rs;
    }

    std::vector<Rect> update(const Control &root) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(r, &w, &h) != 0)
            return {};
        const Rect target{0, 0, w, h};
        int ox = 0, oy = 0;
        if (root.Parent)
            absolutePosition(*root.Parent, ox, oy);
        changed.clear();
        // The marks tell what changed only to the one renderer that clears them, and only since
        // the last frame it drew of the same tree with nothing taken out of it.
        const bool owner = !root.Parent && (root.marksOwner() == id || root.marksOwner() == 0);
        if (owner && root.marksOwner() == id && drawnRoot == &root &&
            root.removals() == removalsSeen) {
            compareMarked(root, ox, oy, target);
        } else {
            ++frame;
            compare(root, ox, oy, target, owner);
            for (auto it = seen.begin(); it != seen.end();) {
                if (it->second.frame == frame) {
                    ++it;
                    continue;
                }
                mark(it->second.area);
                it = seen.erase(it);
            }
        }
        if (owner)
            root.setMarksOwner(id);
        drawnRoot = &root;
        removalsSeen = root.removals();
        std::vector<Rect> out;
        if (everything) {
            everything = false;
            clearTarget();
            drawControl(root, ox, oy, target);
            out.push_back(target);
        } else {
            for (const Rect &part : merged(changed)) {
                const Rect cut = intersect(part, target);
                if (cut.empty())
                    continue;
                // Outside the root nothing is ever drawn: it keeps the black of the first frame.
                drawControl(root, ox, oy, cut);
                out.push_back(cut);
            }
        }
        SDL_RenderSetClipRect(r, nullptr);
        return out;
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer *renderer, SDL_Surface *target)
    : impl_(std::make_unique<Impl>(renderer, target)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(const Control &root) {
    impl_->everything = true;
    impl_->update(root);
}

std::vector<Rect> SceneRenderer::update(const Control &root) {
    return impl_->update(root);
}

void SceneRenderer::invalidate() {
    impl_->everything = true;
}

std::vector<const Control *> SceneRenderer::unrecordedChanges(const Control &root) {
    int w = 0, h = 0, ox = 0, oy = 0;
    SDL_GetRendererOutputSize(impl_->r, &w, &h);
    if (root.Parent)
        absolutePosition(*root.Parent, ox, oy);
    std::vector<const Control *> out;
    size_t reached = 0;
    impl_->stale(root, ox, oy, Rect{0, 0, w, h}, out, reached);
    if (reached != impl_->seen.size())
        out.push_back(nullptr); // records of controls no longer shown
    return out;
}

size_t SceneRenderer::pictureFactCount() const {
    return impl_->pictures.size();
}

size_t SceneRenderer::textTextureCount() const {
    return static_cast<size_t>(std::count_if(impl_->texts.begin(), impl_->texts.end(),
                                             [](const auto &kv) { return bool(kv.second.tex); }));
}

} // namespace kv
