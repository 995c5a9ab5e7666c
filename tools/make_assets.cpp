// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture of the game and writes each one as NAME.png, named after its holder.
//   make_assets OUT_DIR [--fonts DIR] [--preview DIR]
// --preview also writes mock screens (a played board, a question, the help) composed the way
// the game draws them, to look at the pictures together. Everything is drawn from code, with
// fixed seeds, so a run gives the same pictures every time.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Pixels and canvases

constexpr float kPi = 3.14159265f;

float F(int v) {
    return static_cast<float>(v);
}
int I(float v) {
    return static_cast<int>(std::floor(v));
}
uint8_t clamp8(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}
float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}
float smoothstep(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

struct Px {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Px hex(uint32_t v, uint8_t a = 255) {
    return Px{static_cast<uint8_t>((v >> 16) & 255u), static_cast<uint8_t>((v >> 8) & 255u),
              static_cast<uint8_t>(v & 255u), a};
}

float ch(uint8_t v) {
    return static_cast<float>(v);
}
bool sameRgb(Px a, Px b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

Px mix(Px a, Px b, float t) {
    return Px{clamp8(lerpf(ch(a.r), ch(b.r), t)), clamp8(lerpf(ch(a.g), ch(b.g), t)),
              clamp8(lerpf(ch(a.b), ch(b.b), t)), clamp8(lerpf(ch(a.a), ch(b.a), t))};
}
Px withAlpha(Px c, float a) {
    return Px{c.r, c.g, c.b, clamp8(a * 255.f)};
}
Px scaleRgb(Px c, float f) {
    return Px{clamp8(ch(c.r) * f), clamp8(ch(c.g) * f), clamp8(ch(c.b) * f), c.a};
}

// A colour taken from a ramp of colours by t in 0..1.
Px ramp(const std::vector<Px> &r, float t) {
    const float s = clamp01(t) * F(static_cast<int>(r.size()) - 1);
    const int i = std::min(I(s), static_cast<int>(r.size()) - 2);
    return mix(r[static_cast<size_t>(i)], r[static_cast<size_t>(i + 1)], s - F(i));
}
// The same, snapped to the ramp's steps: pixel art keeps a small set of colours.
Px step(const std::vector<Px> &r, float t) {
    const int n = static_cast<int>(r.size());
    return r[static_cast<size_t>(std::clamp(I(clamp01(t) * F(n)), 0, n - 1))];
}

struct Canvas {
    int w = 0, h = 0;
    std::vector<Px> p;
    Canvas() = default;
    Canvas(int width, int height, Px fill = {})
        : w(width), h(height), p(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}
    bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    size_t at(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    }
    Px get(int x, int y) const { return in(x, y) ? p[at(x, y)] : Px{}; }
    void set(int x, int y, Px c) {
        if (in(x, y))
            p[at(x, y)] = c;
    }
    // Paints c over the pixel with coverage `cover` (source-over compositing).
    void over(int x, int y, Px c, float cover = 1.f) {
        if (!in(x, y) || cover <= 0.f)
            return;
        Px &d = p[at(x, y)];
        const float sa = ch(c.a) / 255.f * std::min(cover, 1.f);
        const float da = ch(d.a) / 255.f;
        const float oa = sa + da * (1.f - sa);
        if (oa <= 0.f) {
            d = Px{};
            return;
        }
        auto one = [&](uint8_t s, uint8_t t) {
            return clamp8((ch(s) * sa + ch(t) * da * (1.f - sa)) / oa);
        };
        d = Px{one(c.r, d.r), one(c.g, d.g), one(c.b, d.b), clamp8(oa * 255.f)};
    }
    bool solid(int x, int y) const { return get(x, y).a > 0; }
};

// Draws `src` at (x, y). A transparent picture skips every pixel of its lower-left colour, as the
// game does; soft edges blend by their alpha.
void blit(Canvas &dst, const Canvas &src, int x, int y, bool transparent) {
    const Px key = src.get(0, src.h - 1);
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) {
            const Px c = src.get(i, j);
            if (transparent && sameRgb(c, key))
                continue;
            dst.over(x + i, y + j, c);
        }
}

Canvas crop(const Canvas &src, int x0, int y0, int w, int h) {
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.set(x, y, src.get(x0 + x, y0 + y));
    return out;
}

// Coverage of a pixel by a shape, from 4 x 4 samples: soft edges for the large pictures.
template <class Inside> float coverage(int x, int y, Inside inside) {
    int n = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            if (inside(F(x) + (F(i) + 0.5f) / 4.f, F(y) + (F(j) + 0.5f) / 4.f))
                ++n;
    return F(n) / 16.f;
}

// ---------------------------------------------------------------------------------------------
// Noise and random numbers (our own, so that the pictures come out the same everywhere)

uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 (seed + 1u) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    h *= 0x27d4eb2du;
    h ^= h >> 16;
    return h;
}
float rnd(int x, int y, uint32_t seed) {
    return static_cast<float>(hash3(x, y, seed) >> 8) / 16777216.f;
}

int wrapi(int v, int period) {
    return period > 0 ? ((v % period) + period) % period : v;
}

// Value noise on a lattice; with a period it tiles (used by the water).
float vnoise(float x, float y, uint32_t seed, int px = 0, int py = 0) {
    const int x0 = I(x), y0 = I(y);
    auto sm = [](float t) { return t * t * (3.f - 2.f * t); };
    const float fx = sm(x - F(x0)), fy = sm(y - F(y0));
    auto v = [&](int i, int j) { return rnd(wrapi(x0 + i, px), wrapi(y0 + j, py), seed); };
    return lerpf(lerpf(v(0, 0), v(1, 0), fx), lerpf(v(0, 1), v(1, 1), fx), fy);
}

float fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0.f, amp = 0.5f, norm = 0.f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * vnoise(x, y, seed + static_cast<uint32_t>(o) * 101u);
        norm += amp;
        x *= 2.f;
        y *= 2.f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// 4 x 4 ordered dither threshold in 0..1.
float bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (F(m[wrapi(y, 4)][wrapi(x, 4)]) + 0.5f) / 16.f;
}

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint32_t next() {
        s += 0x9e3779b97f4a7c15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    float f() { return static_cast<float>(next() >> 8) / 16777216.f; }
    float f(float a, float b) { return a + (b - a) * f(); }
    int i(int a, int b) { return a + static_cast<int>(next() % static_cast<uint32_t>(b - a + 1)); }
};

// ---------------------------------------------------------------------------------------------
// The palette (docs/pictures.md lists it)

namespace pal {
// keys: the colour a transparent picture does not paint
constexpr Px keyBlack = hex(0x000000), keyWhite = hex(0xffffff), keyYellowGreen = hex(0x9acd32),
             keyGrey = hex(0x808080);
// ground
constexpr Px grass0 = hex(0x2b4d24), grass1 = hex(0x365e2c), grass2 = hex(0x416d33),
             grass3 = hex(0x4d7c3a), grass4 = hex(0x5c8c42), grassTip = hex(0x76a452);
constexpr Px soil0 = hex(0x3f2c1a), soil1 = hex(0x5c4128), soil2 = hex(0x7a5a38),
             soil3 = hex(0x98764c);
// the player: earth brown
constexpr Px earth0 = hex(0x24150a), earth1 = hex(0x4a2d18), earth2 = hex(0x613d22),
             earth3 = hex(0x7a4e2c), earth4 = hex(0x9a6a3e), earth5 = hex(0xb88752),
             earth6 = hex(0xd3a56c);
// the computer: olive green
constexpr Px olive0 = hex(0x1a1e08), olive1 = hex(0x3a4216), olive2 = hex(0x4b551d),
             olive3 = hex(0x5f6a26), olive4 = hex(0x7d8a34), olive5 = hex(0x97a548),
             olive6 = hex(0xb5c164);
// stone grey (the player's domes, iron)
constexpr Px grey0 = hex(0x1e2126), grey1 = hex(0x3e444d), grey2 = hex(0x5f6771),
             grey3 = hex(0x848d98), grey4 = hex(0xaab3bd), grey5 = hex(0xd2d8de),
             grey6 = hex(0xeef1f4);
// yellow (the computer's domes)
constexpr Px yel0 = hex(0x2a1c04), yel1 = hex(0x7e5a0e), yel2 = hex(0xad8216), yel3 = hex(0xd4aa2c),
             yel4 = hex(0xeccb52), yel5 = hex(0xfbe88c);
// gold (gold houses, the title)
constexpr Px gold0 = hex(0x3d2400), gold1 = hex(0x84540a), gold2 = hex(0xbb8614),
             gold3 = hex(0xe4b428), gold4 = hex(0xfcd656), gold5 = hex(0xfff2ae);
// water
constexpr Px water0 = hex(0x173566), water1 = hex(0x1e4580), water2 = hex(0x27579a),
             water3 = hex(0x3470b4), water4 = hex(0x5d98d4), water5 = hex(0xa8d4f2);
// iron, wood, fire, leaves
constexpr Px iron0 = hex(0x121418), iron1 = hex(0x262a31), iron2 = hex(0x3d434c),
             iron3 = hex(0x5d6570), iron4 = hex(0x8a939e);
constexpr Px wood0 = hex(0x2e1a0c), wood1 = hex(0x4e3018), wood2 = hex(0x6e4624),
             wood3 = hex(0x8e5e32);
constexpr Px ember0 = hex(0x8a2408), ember1 = hex(0xd0501a), ember2 = hex(0xf6922a),
             ember3 = hex(0xffd45a);
constexpr Px leaf0 = hex(0x132a0e), leaf1 = hex(0x1d4416), leaf2 = hex(0x2a5e1f),
             leaf3 = hex(0x3b7a29), leaf4 = hex(0x559a37), leaf5 = hex(0x7fbd4c);
// green ovals (commands, questions, help)
constexpr Px green0 = hex(0x0a2e12), green1 = hex(0x165a22), green2 = hex(0x227a30),
             green3 = hex(0x33993f), green4 = hex(0x55b95a), green5 = hex(0x9ae09a);
// brown and orange ovals (tools)
constexpr Px brown0 = hex(0x26140a), brown1 = hex(0x553018), brown2 = hex(0x764424),
             brown3 = hex(0x965c32), brown4 = hex(0xbb804c);
constexpr Px orange0 = hex(0x4a1c00), orange1 = hex(0xb44c00), orange2 = hex(0xe46c08),
             orange3 = hex(0xff8e22), orange4 = hex(0xffb65c), orange5 = hex(0xffe0a8);
// sandstone (bright frames) and slate (dark frames)
constexpr Px sand0 = hex(0x5e4a30), sand1 = hex(0x8f7652), sand2 = hex(0xab9066),
             sand3 = hex(0xc2a87c), sand4 = hex(0xd6c196), sand5 = hex(0xeadab4);
constexpr Px slate0 = hex(0x111419), slate1 = hex(0x232830), slate2 = hex(0x2f353f),
             slate3 = hex(0x3c434e), slate4 = hex(0x4c5460), slate5 = hex(0x646d7a);
// clouds
constexpr Px cloud0 = hex(0x7a8aa2), cloud1 = hex(0x97a5ba), cloud2 = hex(0xb6c1d0),
             cloud3 = hex(0xd4dbe4), cloud4 = hex(0xeef1f5), cloud5 = hex(0xfbfcfd);
// text
constexpr Px white = hex(0xf8f8f2), ink = hex(0x0b0b0b), shadow = hex(0x060606);
// details: mortar and joints, bricks, doors and windows, stone, glass, craters
constexpr Px earthJoint = hex(0x3a2212);
// the walls: sandstone for the player, slate blue for the computer. Both stand well above the
// grass in lightness (the test over this palette in docs/pictures.md holds them to it), so that
// they read without telling green from olive.
constexpr Px sandHigh = hex(0xedc893), sandLight = hex(0xddb47e), sandTop = hex(0xcfa36c),
             sandMortar = hex(0xcb9f69), sandDark = hex(0xb0824e);
constexpr Px slateOutline = hex(0x141a24), slateHigh = hex(0xd4dce6), slateLight = hex(0xb6c0ce),
             slateTop = hex(0xa0acbe), slateMortar = hex(0x9ca8b8), slateDark = hex(0x7a8698),
             slateFace0 = hex(0x646f82), slateFace1 = hex(0x4e586a), slateFace2 = hex(0x3a4252),
             slateJoint = hex(0x222834);
constexpr Px brick0 = hex(0x62301c), brick1 = hex(0x8e4a2e), brick2 = hex(0xb0654a);
constexpr Px obrick0 = hex(0x4a561c), obrick1 = hex(0x6c7a2c), obrick2 = hex(0x8e9c44);
constexpr Px stone0 = hex(0x5e574c), stone1 = hex(0x807868), stone2 = hex(0xa29a86),
             stone3 = hex(0xc4bca6);
constexpr Px doorGrey = hex(0x2a2016), doorYellow = hex(0x3a2410), windowPale = hex(0xfff4c4),
             windowBright = hex(0xffffe0), glass = hex(0x6a90b0);
constexpr Px scorch = hex(0x1c140a), pit0 = hex(0x1a120a), pit1 = hex(0x271a10);
constexpr Px flowerYellow = hex(0xf0d860), flowerWhite = hex(0xeeeee4), flowerBlue = hex(0xb8c8f0),
             flowerRed = hex(0xe89070);
constexpr Px warmTint = hex(0x7a7030), coolTint = hex(0x2c4c52), plateBrown = hex(0x3a2c1a);
// cursor marks and the grey cover
constexpr Px markGreen = hex(0x4cf04c), markGreenDark = hex(0x0c3a10), markRed = hex(0xf03a2a),
             markRedDark = hex(0x3a0806), markBrown = hex(0xb87a3a), markBrownDark = hex(0x2a1606),
             markBlack = hex(0x101010), markGrey = hex(0x7a7a7a), aimRed = hex(0xff3b30);
constexpr Px oval0 = hex(0x202020), oval1 = hex(0x585858), oval2 = hex(0x6c6c6c),
             oval3 = hex(0x828282), oval4 = hex(0x9a9a9a), oval5 = hex(0xbdbdbd),
             brownBevel = hex(0xdca878);
} // namespace pal

// ---------------------------------------------------------------------------------------------
// Text through SDL_ttf

class Fonts {
  public:
    explicit Fonts(std::string dir) : dir_(std::move(dir)) {}
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;
    ~Fonts() {
        for (auto &[k, f] : open_)
            TTF_CloseFont(f);
    }
    TTF_Font *get(const std::string &file, int px) {
        const auto key = std::make_pair(file, px);
        if (auto it = open_.find(key); it != open_.end())
            return it->second;
        const std::string path = dir_ + "/" + file;
        TTF_Font *f = TTF_OpenFont(path.c_str(), px);
        if (!f)
            throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        open_.emplace(key, f);
        return f;
    }
    TTF_Font *sans(int px) { return get("DejaVuSans.ttf", px); }
    TTF_Font *bold(int px) { return get("DejaVuSans-Bold.ttf", px); }
    TTF_Font *serifBold(int px) { return get("DejaVuSerif-Bold.ttf", px); }

  private:
    std::string dir_;
    std::map<std::pair<std::string, int>, TTF_Font *> open_;
};

// The text as a white mask whose alpha is the glyph coverage.
Canvas textMask(TTF_Font *f, const std::string &s) {
    SDL_Surface *raw = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw)
        throw std::runtime_error(std::string("text: ") + TTF_GetError());
    SDL_Surface *c = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!c)
        throw std::runtime_error(std::string("text: ") + SDL_GetError());
    Canvas m(c->w, c->h);
    for (int y = 0; y < c->h; ++y) {
        const auto *row =
            static_cast<const uint8_t *>(c->pixels) + static_cast<ptrdiff_t>(y) * c->pitch;
        for (int x = 0; x < c->w; ++x)
            m.set(x, y, Px{255, 255, 255, row[4 * x + 3]});
    }
    SDL_FreeSurface(c);
    return m;
}

int textWidth(TTF_Font *f, const std::string &s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

// The mask grown by `r` pixels: the outline of a text.
Canvas grow(const Canvas &m, int r) {
    Canvas out(m.w + 2 * r, m.h + 2 * r);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            uint8_t best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= r * r + r)
                        best = std::max(best, m.get(x - r + dx, y - r + dy).a);
            out.set(x, y, Px{255, 255, 255, best});
        }
    return out;
}

// Paints a mask at (x, y), the colour of each pixel given by `colour(mx, my)`.
void paintMask(Canvas &dst, const Canvas &m, int x, int y,
               const std::function<Px(int, int)> &colour) {
    for (int j = 0; j < m.h; ++j)
        for (int i = 0; i < m.w; ++i) {
            const uint8_t a = m.get(i, j).a;
            if (a)
                dst.over(x + i, y + j, colour(i, j), ch(a) / 255.f);
        }
}
void paintMask(Canvas &dst, const Canvas &m, int x, int y, Px c) {
    paintMask(dst, m, x, y, [c](int, int) { return c; });
}

// White words with a soft dark shadow, centred on (cx, cy).
void label(Canvas &dst, TTF_Font *f, const std::string &s, float cx, float cy, Px fill, Px shade) {
    const Canvas m = textMask(f, s);
    const int x = I(cx - F(m.w) / 2.f + 0.5f), y = I(cy - F(m.h) / 2.f + 0.5f);
    paintMask(dst, grow(m, 1), x, y, withAlpha(shade, 0.3f));
    paintMask(dst, m, x + 1, y + 1, withAlpha(shade, 0.75f));
    paintMask(dst, m, x, y, fill);
}

// ---------------------------------------------------------------------------------------------
// Finishing a picture

// A picture drawn transparent: every pixel left clear becomes the key colour, and the lower-left
// pixel holds it. A painted pixel never comes near the key: whether the renderer compares the
// colour alone or with its alpha, only the clear pixels vanish.
constexpr int kKeyMargin = 8;
Canvas keyed(Canvas c, Px key) {
    auto away = [](uint8_t v, uint8_t k) {
        if (std::abs(int{v} - int{k}) >= kKeyMargin)
            return v;
        return static_cast<uint8_t>(k > 127 ? k - kKeyMargin : k + kKeyMargin);
    };
    for (Px &q : c.p) {
        if (q.a < 12) {
            q = key;
            continue;
        }
        if (std::max({std::abs(int{q.r} - int{key.r}), std::abs(int{q.g} - int{key.g}),
                      std::abs(int{q.b} - int{key.b})}) < kKeyMargin)
            q = Px{away(q.r, key.r), away(q.g, key.g), away(q.b, key.b), q.a};
    }
    c.set(0, c.h - 1, key);
    return c;
}

void savePng(const Canvas &c, const std::string &path) {
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        throw std::runtime_error(std::string("surface: ") + SDL_GetError());
    for (int y = 0; y < c.h; ++y) {
        auto *row = static_cast<uint8_t *>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < c.w; ++x) {
            const Px q = c.get(x, y);
            row[4 * x] = q.r;
            row[4 * x + 1] = q.g;
            row[4 * x + 2] = q.b;
            row[4 * x + 3] = q.a;
        }
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0)
        throw std::runtime_error("cannot write " + path + ": " + IMG_GetError());
}

// ---------------------------------------------------------------------------------------------
// Board tiles. A tile is 15 x 15 but rows lie 12 px apart: rows 0..11 are the cell's own ground,
// rows 12..14 overlap the top of the cell below, which is drawn later, over them. Raised things
// (walls, houses, cannons) show their front face there; the lower-left pixel stays the key.

constexpr int kTile = 15;
constexpr int kRowStep = 12;
const Px kTileKey = pal::keyBlack;

Canvas finishTile(Canvas t) {
    return keyed(std::move(t), kTileKey);
}

// Pixels on the outside of a shape, next to it: a dark outline makes tiles read on the grass.
void outline(Canvas &t, Px c, bool below = true) {
    Canvas src = t;
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            if (src.solid(x, y))
                continue;
            const bool near = src.solid(x - 1, y) || src.solid(x + 1, y) || src.solid(x, y + 1) ||
                              (below && src.solid(x, y - 1));
            if (near)
                t.set(x, y, c);
        }
}

struct WallColours {
    Px outline, high, light, top, mortar, dark, rim, face0, face1, face2, joint;
};
const WallColours kPlayerWall{pal::earth0,     pal::sandHigh, pal::sandLight, pal::sandTop,
                              pal::sandMortar, pal::sandDark, pal::sandDark,  pal::earth4,
                              pal::earth3,     pal::earth2,   pal::earthJoint};
const WallColours kComputerWall{pal::slateOutline, pal::slateHigh,   pal::slateLight,
                                pal::slateTop,     pal::slateMortar, pal::slateDark,
                                pal::slateDark,    pal::slateFace0,  pal::slateFace1,
                                pal::slateFace2,   pal::slateJoint};

// A wall piece joining the given sides. The wall is 9 px thick (columns 3..11 across, rows 3..11
// along); an arm runs to the tile's edge on every joined side, so neighbours 15 px apart across
// and 12 px apart down meet without a seam, and the pattern repeats every 5 px and every 6 rows.
Canvas wallTile(bool L, bool R, bool U, bool D, const WallColours &c) {
    auto m = [&](int x, int y) {
        const bool inX = x >= 3 && x <= 11, inY = y >= 3 && y <= 11;
        if (inX && inY)
            return true;
        if (inY && x < 3)
            return L;
        if (inY && x > 11)
            return R;
        if (inX && y < 3)
            return U;
        if (inX && y > 11)
            return D;
        return false;
    };
    Canvas t(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            if (m(x, y)) {
                Px q = c.top;
                const int course = (y + 12) / 3, row = (y + 12) % 3;
                const bool joint = row == 2 || wrapi(x + (course % 2) * 2, 5) == 4;
                if (joint)
                    q = c.mortar;
                if (!m(x, y - 1))
                    q = c.high;
                else if (!m(x - 1, y))
                    q = c.light;
                else if (!m(x + 1, y))
                    q = c.dark;
                else if (!m(x, y + 1))
                    q = c.rim;
                else if (!joint && rnd(wrapi(x, 15), wrapi(y, 12), 7) > 0.82f)
                    q = c.light;
                t.set(x, y, q);
                continue;
            }
            // The front face hangs below the nearest edge above, 3 px deep.
            for (int k = 1; k <= 3; ++k)
                if (y - k >= 0 && m(x, y - k)) {
                    Px q = k == 1 ? c.face0 : k == 2 ? c.face1 : c.face2;
                    if (k < 3 && wrapi(x + 1, 5) == 0)
                        q = c.joint;
                    t.set(x, y, q);
                    break;
                }
        }
    // Outline only on sides that are not joined, so that joined pieces stay seamless.
    Canvas src = t;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            if (src.solid(x, y))
                continue;
            if (src.solid(x - 1, y) || src.solid(x + 1, y) || src.solid(x, y + 1))
                t.set(x, y, c.outline);
        }
    return finishTile(t);
}

// Water: a pattern that repeats every 15 px across and 12 px down, so that any mix of the two
// variants tiles without a seam; the ripples stay inside the tile.
Canvas waterTile(int variant) {
    using namespace pal;
    Canvas t(kTile, kTile);
    const std::vector<Px> shades{water0, water1, water2, water3};
    for (int y = 0; y < kRowStep; ++y)
        for (int x = 0; x < kTile; ++x) {
            const float n = 0.55f * vnoise(F(x) / 5.f, F(y) / 4.f, 11, 3, 3) +
                            0.45f * vnoise(F(x) / 2.5f, F(y) / 2.f, 12, 6, 6);
            const float wave = 0.5f + 0.5f * std::sin(2.f * kPi * (F(x) / 15.f + F(y) / 6.f));
            const float v = 0.25f + 0.45f * n + 0.3f * wave;
            t.set(x, y, step(shades, v + (bayer(x, y) - 0.5f) * 0.22f));
        }
    struct Ripple {
        int x, y, len;
    };
    const std::array<std::array<Ripple, 3>, 2> ripples{
        {{{{2, 2, 3}, {8, 6, 4}, {4, 9, 2}}}, {{{9, 1, 3}, {2, 5, 4}, {9, 9, 3}}}}};
    for (const Ripple &r : ripples[static_cast<size_t>(variant)]) {
        for (int i = 0; i < r.len; ++i)
            t.set(r.x + i, r.y, water4);
        t.set(r.x + r.len / 2, r.y, water5);
        for (int i = 0; i < r.len; ++i)
            t.set(r.x + i, r.y + 1, water1);
    }
    return finishTile(t);
}

// Round things (domes, tree crowns) are shaded as bumps lit from the upper left, then snapped
// to a few colours.
struct Bump {
    float cx, cy, rx, ryTop, ryBottom, height;
};
float bumpHeight(const std::vector<Bump> &bs, float x, float y) {
    float best = 0.f;
    for (const Bump &b : bs) {
        const float dx = (x - b.cx) / b.rx;
        const float dy = (y - b.cy) / (y < b.cy ? b.ryTop : b.ryBottom);
        const float q = 1.f - dx * dx - dy * dy;
        if (q > 0.f)
            best = std::max(best, std::sqrt(q) * b.height);
    }
    return best;
}
void drawBumps(Canvas &t, const std::vector<Bump> &bs, const std::vector<Px> &shades,
               float bias = 0.f) {
    if (bs.empty())
        return;
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            const float px = F(x) + 0.5f, py = F(y) + 0.5f;
            const float hgt = bumpHeight(bs, px, py);
            if (hgt <= 0.f)
                continue;
            const float gx = bumpHeight(bs, px + 0.5f, py) - bumpHeight(bs, px - 0.5f, py);
            const float gy = bumpHeight(bs, px, py + 0.5f) - bumpHeight(bs, px, py - 0.5f);
            // Normal (-gx, -gy, 1), light from the upper left and in front.
            const float nx = -gx, ny = -gy, nz = 1.f;
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            const float lit = (nx * -0.55f + ny * -0.65f + nz * 0.52f) / len;
            t.set(x, y, step(shades, 0.5f + lit * 0.75f + bias + (bayer(x, y) - 0.5f) * 0.12f));
        }
}

void shadowEllipse(Canvas &t, float cx, float cy, float rx, float ry, float alpha) {
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            const float dx = (F(x) + 0.5f - cx) / rx, dy = (F(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.f)
                t.over(x, y, withAlpha(pal::shadow, alpha));
        }
}

Canvas treeTile() {
    using namespace pal;
    Canvas t(kTile, kTile);
    shadowEllipse(t, 9.f, 11.6f, 5.2f, 2.1f, 0.38f);
    for (int y = 8; y <= 12; ++y) {
        t.set(6, y, wood1);
        t.set(7, y, y < 10 ? wood2 : wood3);
        t.set(8, y, wood1);
    }
    t.set(6, 12, wood0);
    t.set(8, 12, wood0);
    Canvas crown(kTile, kTile);
    drawBumps(crown,
              {{7.5f, 5.2f, 5.6f, 4.4f, 4.4f, 4.f},
               {4.6f, 6.0f, 3.6f, 3.0f, 3.0f, 3.f},
               {10.4f, 5.6f, 3.6f, 3.2f, 3.2f, 3.f},
               {7.2f, 2.9f, 3.8f, 2.8f, 2.8f, 3.2f}},
              {leaf1, leaf2, leaf3, leaf4, leaf5});
    outline(crown, leaf0);
    blit(t, crown, 0, 0, false);
    return finishTile(t);
}

struct DomeColours {
    std::vector<Px> shades;
    Px outline, door, window;
};
const DomeColours kGreyDome{{pal::grey2, pal::grey3, pal::grey4, pal::grey5, pal::grey6},
                            pal::grey0,
                            pal::doorGrey,
                            pal::gold4};
const DomeColours kYellowDome{{pal::yel2, pal::yel3, pal::yel4, pal::yel5, pal::gold5},
                              pal::yel0,
                              pal::doorYellow,
                              pal::windowPale};

void door(Canvas &t, int x, int y, int w, int h, Px c) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (!(j == 0 && w > 2 && (i == 0 || i == w - 1)))
                t.set(x + i, y + j, c);
}

// The round wall under a dome, shaded as a cylinder lit from the left.
void drum(Canvas &d, int x0, int x1, int y0, int y1) {
    const std::vector<Px> stone{pal::stone0, pal::stone1, pal::stone2, pal::stone3};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float u = (F(x - x0) + 0.5f) / F(x1 - x0 + 1);
            Px q = step(stone, 1.f - std::fabs(u - 0.3f) * 1.5f);
            if (y == y1)
                q = stone[0];
            d.set(x, y, q);
        }
}

// The houses: a domed round house (1), one with a small annex (2) and a tall tower (3).
Canvas houseTile(int variant, const DomeColours &c) {
    Canvas t(kTile, kTile);
    Canvas h(kTile, kTile);
    auto dome = [&](float cx, float cy, float rx) {
        Canvas d(kTile, kTile);
        drawBumps(d, {{cx, cy, rx, rx * 1.05f, 1.4f, rx}}, c.shades, -0.05f);
        blit(h, d, 0, 0, false);
    };
    if (variant == 1) {
        shadowEllipse(t, 8.8f, 12.f, 6.6f, 2.2f, 0.34f);
        drum(h, 3, 11, 8, 12);
        dome(7.5f, 8.6f, 5.6f);
        door(h, 6, 10, 3, 3, c.door);
        h.set(4, 10, c.window);
        h.set(10, 10, c.window);
        h.set(7, 2, c.shades[3]);
    } else if (variant == 2) {
        shadowEllipse(t, 8.6f, 12.f, 6.8f, 2.2f, 0.34f);
        drum(h, 10, 13, 9, 12);
        dome(12.f, 9.6f, 2.6f);
        drum(h, 2, 9, 8, 12);
        dome(6.f, 8.6f, 5.f);
        door(h, 5, 10, 2, 3, c.door);
        h.set(8, 10, c.window);
        h.set(12, 11, c.window);
    } else {
        shadowEllipse(t, 8.6f, 12.f, 5.6f, 2.f, 0.34f);
        drum(h, 4, 10, 6, 12);
        dome(7.5f, 6.6f, 4.4f);
        door(h, 7, 10, 1, 3, c.door);
        h.set(5, 8, c.window);
        h.set(9, 8, c.window);
        h.set(7, 1, c.shades[3]);
    }
    outline(h, c.outline);
    blit(t, h, 0, 0, false);
    return finishTile(t);
}

// The gold house: a golden house under a front gable, glowing, so that both sides' targets
// stand out among the domed houses.
Canvas goldHouseTile() {
    using namespace pal;
    Canvas body(kTile, kTile);
    for (int y = 1; y <= 5; ++y) // the roof, lit on its left slope
        for (int x = 7 - (y + 1); x <= 7 + (y + 1); ++x) {
            if (x < 1 || x > 13)
                continue;
            Px q = x < 7 ? (y < 3 ? gold5 : gold4) : x == 7 ? gold4 : (y < 3 ? gold3 : gold2);
            if ((y == 3 || y == 5) && x != 7)
                q = x < 7 ? gold3 : gold1; // rows of roof tiles
            body.set(x, y, q);
        }
    body.set(7, 0, gold4);
    for (int x = 1; x <= 13; ++x)
        body.set(x, 6, x < 7 ? gold2 : gold1); // the eaves
    for (int y = 7; y <= 12; ++y)
        for (int x = 2; x <= 12; ++x)
            body.set(x, y, x < 5 ? gold4 : x < 9 ? gold3 : gold2);
    for (int x = 2; x <= 12; ++x)
        body.set(x, 12, gold1);
    door(body, 6, 9, 3, 4, ember2);
    body.set(7, 9, ember3);
    body.set(6, 12, ember1);
    body.set(8, 12, ember1);
    for (int wx : {3, 10}) {
        body.set(wx, 8, gold5);
        body.set(wx, 9, windowBright);
    }
    outline(body, gold0);
    // The glow: a soft halo around the house.
    Canvas t(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            float d = 9.f;
            for (int j = 0; j < kTile; ++j)
                for (int i = 0; i < kTile; ++i)
                    if (body.solid(i, j))
                        d = std::min(d, std::hypot(F(i - x), F(j - y)));
            if (d > 0.f && d < 3.f)
                t.over(x, y, withAlpha(gold4, 0.6f * (1.f - d / 3.f)));
        }
    blit(t, body, 0, 0, false);
    t.set(1, 1, gold5);
    t.set(13, 2, gold5);
    t.set(0, 5, withAlpha(gold5, 0.7f));
    return finishTile(t);
}

struct SideColours {
    WallColours wall;
    Px brick, brickDark, brickLight;
};
const SideColours kPlayer{kPlayerWall, pal::brick1, pal::brick0, pal::brick2};
const SideColours kComputer{kComputerWall, pal::obrick1, pal::obrick0, pal::obrick2};

// A single industry cell: a small factory with a saw-tooth roof and a chimney.
Canvas factoryTile(const SideColours &s) {
    using namespace pal;
    Canvas b(kTile, kTile);
    shadowEllipse(b, 8.5f, 12.2f, 6.5f, 1.8f, 0.32f);
    Canvas f(kTile, kTile);
    // roof: two saw teeth, each a lit slope and a dark glazed strip
    for (int y = 3; y <= 8; ++y)
        for (int x = 1; x <= 11; ++x) {
            const int tooth = (x - 1) % 6;
            Px q = tooth < 4 ? (y == 3  ? grey6
                                : y < 6 ? grey5
                                        : grey4)
                             : (tooth == 4 ? iron2 : pal::glass);
            f.set(x, y, q);
        }
    // front wall with windows
    for (int y = 9; y <= 12; ++y)
        for (int x = 1; x <= 11; ++x) {
            Px q = y == 9 ? s.brickLight : s.brick;
            if ((x == 3 || x == 4 || x == 8 || x == 9) && (y == 10 || y == 11))
                q = y == 10 ? gold4 : gold3;
            if (y == 12)
                q = s.brickDark;
            f.set(x, y, q);
        }
    // chimney at the back right, with a wisp of smoke
    for (int y = 1; y <= 9; ++y)
        for (int x = 11; x <= 13; ++x)
            f.set(x, y, x == 11 ? s.brickLight : x == 12 ? s.brick : s.brickDark);
    f.set(12, 1, iron0);
    outline(f, s.wall.outline);
    blit(b, f, 0, 0, false);
    b.over(12, 0, withAlpha(grey4, 0.55f));
    b.over(13, 0, withAlpha(grey5, 0.35f));
    return finishTile(b);
}

// A cannon over a 2 x 2 block: drawn as one 29 x 27 picture (two cells across, two rows down
// with the lower row's overlap) and cut into its four quarters. The player's gun points right,
// at the enemy; the computer's points left.
Canvas cannonPicture(const SideColours &s, bool facingRight) {
    using namespace pal;
    const WallColours &w = s.wall;
    Canvas t(29, 27);
    // The platform: a paved bastion, rows 3..21 on top, its front face rows 22..24.
    const int x0 = 1, x1 = 27, y0 = 3, y1 = 21;
    for (int y = y0; y <= y1 + 3; ++y)
        for (int x = x0; x <= x1; ++x) {
            const bool corner = (y == y0 || y == y1 + 3) && (x == x0 || x == x1);
            if (corner)
                continue;
            Px q;
            if (y > y1) {
                const int k = y - y1;
                q = k == 1 ? w.face0 : k == 2 ? w.face1 : w.face2;
                if (k < 3 && wrapi(x, 5) == 0)
                    q = w.joint;
            } else {
                const bool joint =
                    wrapi(y - y0, 6) == 5 || wrapi(x + ((y - y0) / 6 % 2) * 3, 7) == 0;
                q = joint ? w.mortar : w.top;
                if (y == y0)
                    q = w.high;
                else if (x == x0)
                    q = w.light;
                else if (x == x1)
                    q = w.dark;
                else if (y == y1)
                    q = w.rim;
            }
            t.set(x, y, q);
        }
    outline(t, w.outline);
    auto X = [&](int x) { return facingRight ? x : 28 - x; };
    // Turntable ring under the gun.
    for (int y = 5; y <= 20; ++y)
        for (int x = 4; x <= 24; ++x) {
            const float dx = (F(x) - 14.f) / 9.5f, dy = (F(y) - 12.5f) / 7.6f;
            const float r = dx * dx + dy * dy;
            if (r <= 1.f && r >= 0.66f)
                t.set(x, y, r > 0.84f ? iron1 : (dy < 0 ? iron3 : iron2));
        }
    // Cannonballs beside the gun.
    const int balls[3][2] = {{4, 18}, {7, 18}, {5, 16}};
    for (const auto &b : balls) {
        const int bx = X(b[0]), by = b[1];
        t.set(bx, by, iron1);
        t.set(bx + 1, by, iron0);
        t.set(bx, by + 1, iron0);
        t.set(bx + 1, by + 1, iron0);
        t.set(bx, by, iron3);
    }
    // Carriage: a wooden block with two wheels.
    for (int y = 9; y <= 16; ++y)
        for (int x = 8; x <= 17; ++x)
            t.set(X(x), y, y == 9 ? wood3 : y == 16 ? wood0 : (x % 3 == 0 ? wood1 : wood2));
    for (int x = 9; x <= 16; ++x) {
        for (int y : {7, 8, 17, 18}) {
            const bool rim = y == 7 || y == 18 || x == 9 || x == 16;
            t.set(X(x), y, rim ? iron1 : (x % 2 ? wood3 : wood1));
        }
    }
    // Barrel: an iron cylinder, thick at the breech, a ring at the muzzle.
    for (int x = 5; x <= 26; ++x) {
        const float r = x < 8 ? 2.2f : lerpf(3.1f, 2.2f, F(x - 8) / 18.f);
        for (int y = 7; y <= 18; ++y) {
            const float d = (F(y) + 0.5f - 12.5f) / (x >= 24 ? r + 0.8f : r);
            if (std::fabs(d) > 1.f)
                continue;
            Px q = d < -0.55f ? iron4 : d < -0.1f ? iron3 : d < 0.5f ? iron2 : iron1;
            if (x == 5)
                q = iron1;
            if (x == 9 || x == 17)
                q = d < -0.3f ? iron3 : iron1; // reinforcing bands
            t.set(X(x), y, q);
        }
    }
    t.set(X(4), 12, iron2); // the knob behind the breech
    t.set(X(4), 13, iron1);
    t.set(X(27), 12, iron0); // the bore
    t.set(X(27), 13, iron0);
    t.set(X(27), 11, iron2);
    t.set(X(27), 14, iron1);
    // A pennant in the side's colour on the back corner.
    const int fx = X(3);
    for (int y = 1; y <= 6; ++y)
        t.set(fx, y, wood1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= 2 - i; ++j)
            t.set(X(4 + i), 1 + j + (i > 0 ? 0 : 0), j == 0 ? s.brickLight : s.brick);
    return t;
}

// Cuts a cannon picture into the quarters for cells (0,0), (15,0), (0,12) and (15,12). The
// player's last quarter is one pixel narrower, as its holder is.
std::array<Canvas, 4> cannonQuarters(const Canvas &big, int lastWidth) {
    return {finishTile(crop(big, 0, 0, 15, 15)), finishTile(crop(big, 15, 0, 15, 15)),
            finishTile(crop(big, 0, 12, 15, 15)), finishTile(crop(big, 15, 12, lastWidth, 15))};
}

// A crater, with embers and smoke that differ between the two variants, so that the flicker
// between them shows a smouldering hole.
Canvas craterTile(int variant) {
    using namespace pal;
    Canvas t(kTile, kTile);
    const float cx = 7.5f, cy = 6.5f;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const float dx = (F(x) + 0.5f - cx), dy = (F(y) + 0.5f - cy);
            const float ang = std::atan2(dy, dx);
            const float wob = 0.6f * std::sin(ang * 5.f + 1.3f) + 0.4f * std::sin(ang * 3.f);
            const float r = std::sqrt(dx * dx / 49.f + dy * dy / 27.f) * 7.f - wob * 0.5f;
            if (r > 7.2f)
                continue;
            if (r > 5.6f) {
                t.over(x, y, withAlpha(pal::scorch, 0.55f * (1.f - (r - 5.6f) / 1.6f)));
            } else if (r > 3.9f) {
                // The thrown-up rim, lit on its far (upper) side.
                t.set(x, y, dy < -1.f ? soil3 : dy < 1.5f ? soil2 : soil1);
            } else {
                // The pit: its upper inner wall in shadow, the lower one catching light.
                t.set(x, y, dy < -1.f ? pal::pit0 : dy < 1.5f ? pal::pit1 : soil0);
            }
        }
    // Clods around it.
    const int clods[2][4][2] = {{{1, 3}, {13, 8}, {3, 11}, {12, 1}},
                                {{2, 1}, {13, 4}, {11, 11}, {1, 8}}};
    for (const auto &c : clods[variant])
        t.set(c[0], c[1], soil2);
    // Embers in the pit and a wisp of smoke above it.
    const int embers[2][3][2] = {{{6, 6}, {9, 7}, {7, 8}}, {{8, 6}, {5, 7}, {9, 8}}};
    for (int i = 0; i < 3; ++i)
        t.set(embers[variant][i][0], embers[variant][i][1], i == 0 ? ember3 : ember1);
    t.set(embers[variant][0][0] + 1, embers[variant][0][1], ember2);
    const int sx = variant == 0 ? 6 : 8;
    for (int j = 0; j < 4; ++j) {
        const int x = sx + (variant == 0 ? (j % 2) : -(j % 2));
        t.over(x, 4 - j, withAlpha(grey4, 0.5f - 0.1f * F(j)));
        t.over(x + 1, 4 - j, withAlpha(grey3, 0.3f - 0.06f * F(j)));
    }
    return finishTile(t);
}

// ---------------------------------------------------------------------------------------------
// Impacts: short animations over the cell a shot lands on, one picture per frame. A blast
// (something destroyed) is larger and brighter than a puff of earth (open ground); water throws
// up a splash. Each frame is centred on its picture; black is the key.

struct ImpactLook {
    int size; // the pictures are size x size
    int frames;
    float reach; // how far the smoke and the thrown pieces go, in px
    float flash; // radius of the flash in the first frame
    std::vector<Px> fire, smoke, pieces;
};

// Fixed directions and speeds for the thrown pieces, so that every run draws the same frames.
struct Piece {
    float dx, dy, speed;
    int colour;
};
std::vector<Piece> impactPieces(uint32_t seed, int n) {
    Rng r(seed);
    std::vector<Piece> out;
    for (int i = 0; i < n; ++i) {
        const float a = r.f(0.f, 2.f * kPi);
        out.push_back({std::cos(a), std::sin(a) * 0.8f - 0.25f, r.f(0.45f, 1.f), r.i(0, 2)});
    }
    return out;
}

Canvas impactFrame(const ImpactLook &k, int frame, uint32_t seed) {
    Canvas c(k.size, k.size);
    const float cx = F(k.size) / 2.f, cy = F(k.size) / 2.f + 1.f;
    const float t = F(frame) / F(k.frames - 1); // 0 at the flash, 1 at the last wisp
    // Smoke: a ring of soft puffs that swells, rises a little and thins out.
    const float smokeR = k.reach * (0.35f + 0.55f * std::sqrt(t));
    const float smokeA = frame == 0 ? 0.f : 0.9f * (1.f - t * t * t);
    for (int y = 0; y < k.size; ++y)
        for (int x = 0; x < k.size; ++x) {
            const float px = F(x) + 0.5f - cx, py = F(y) + 0.5f - (cy - 3.f * t);
            const float d = std::hypot(px, py * 1.15f);
            const float edge = smokeR * (0.8f + 0.35f * vnoise(F(x) / 3.f, F(y) / 3.f, seed, 0, 0));
            if (d > edge || smokeA <= 0.f)
                continue;
            const float shade = clamp01(0.35f + 0.5f * (-py / smokeR) + 0.3f * (1.f - d / edge));
            const float a = smokeA * smoothstep(edge, edge * 0.55f, d);
            c.over(x, y, withAlpha(step(k.smoke, shade + (bayer(x, y) - 0.5f) * 0.2f), a));
        }
    // Fire: the flash, then a shrinking glowing core.
    const float fireR = frame == 0 ? k.flash : k.flash * 0.9f * std::max(0.f, 1.f - 1.3f * t);
    for (int y = 0; y < k.size; ++y)
        for (int x = 0; x < k.size; ++x) {
            const float d = std::hypot(F(x) + 0.5f - cx, (F(y) + 0.5f - cy) * 1.1f);
            const float wob = fireR * (0.75f + 0.4f * rnd(x, y, seed + 7u));
            if (fireR <= 0.f || d > wob)
                continue;
            const float heat = clamp01(1.f - d / wob + (frame == 0 ? 0.35f : 0.f) - 0.5f * t);
            c.over(x, y, step(k.fire, heat), smoothstep(wob, wob * 0.7f, d));
        }
    // Thrown pieces fly out and fall; each leaves a short streak behind it.
    for (const Piece &p : impactPieces(seed, k.size > 40 ? 14 : 9)) {
        if (frame == 0)
            break;
        for (int s = 0; s < 2; ++s) {
            const float tt = std::max(0.f, t - 0.06f * F(s));
            const float dist = k.reach * p.speed * (0.25f + 0.85f * tt);
            const float x = cx + p.dx * dist, y = cy + p.dy * dist + 9.f * tt * tt;
            const Px col = k.pieces[static_cast<size_t>(p.colour)];
            c.over(I(x), I(y), withAlpha(col, s == 0 ? 1.f - 0.6f * t * t : 0.45f * (1.f - t)));
        }
    }
    return keyed(c, pal::keyBlack);
}

// A splash: a ring of white water that rises and falls back, with drops thrown up.
Canvas splashFrame(int size, int frames, int frame) {
    using namespace pal;
    Canvas c(size, size);
    const float cx = F(size) / 2.f, cy = F(size) / 2.f + 2.f;
    const float t = F(frame) / F(frames - 1);
    const float ringR = 3.f + 10.f * std::sqrt(t), ringW = 2.2f - 1.2f * t;
    const float rise = 10.f * std::sin(kPi * std::min(1.f, t * 1.3f));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = F(x) + 0.5f - cx, dy = (F(y) + 0.5f - cy) * 2.f;
            const float d = std::hypot(dx, dy);
            // the ring on the water
            if (std::abs(d - ringR) < ringW)
                c.over(x, y, withAlpha(d < ringR ? water5 : white, 0.95f * (1.f - t * 0.6f)));
            // the column of water thrown up in the middle
            const float colW = 3.f * (1.f - 0.5f * t);
            if (std::abs(dx) < colW && F(y) + 0.5f < cy && F(y) + 0.5f > cy - rise)
                c.over(x, y,
                       withAlpha(std::abs(dx) < colW * 0.5f ? white : water5, 0.95f * (1.f - t)));
        }
    for (const Piece &p : impactPieces(77u, 8)) {
        const float dist = 11.f * p.speed * t;
        const float x = cx + p.dx * dist, y = cy - 2.f - rise * p.speed + 14.f * t * t;
        if (frame > 0)
            c.over(I(x), I(y), withAlpha(p.colour == 0 ? water4 : white, 1.f - 0.7f * t));
    }
    return keyed(c, pal::keyBlack);
}

constexpr int kImpactFrames = 6;

void drawImpacts(std::map<std::string, Canvas> &out) {
    using namespace pal;
    const ImpactLook blast{45,
                           kImpactFrames,
                           18.f,
                           10.f,
                           {ember0, ember1, ember2, ember3, windowBright},
                           {iron1, iron2, iron3, grey3, grey4},
                           {iron0, wood1, ember2}};
    const ImpactLook puff{33,
                          kImpactFrames,
                          13.f,
                          5.f,
                          {ember1, ember2, ember3, windowPale},
                          {soil1, soil2, soil3, stone2, stone3},
                          {soil0, soil1, soil2}};
    for (int f = 0; f < kImpactFrames; ++f) {
        const std::string n = std::to_string(f + 1);
        out["blast" + n] = impactFrame(blast, f, 4242u);
        out["puff" + n] = impactFrame(puff, f, 5151u);
        out["splash" + n] = splashFrame(33, kImpactFrames, f);
    }
}

// Cursor marker pictures: white is their key. They frame the cell's own 15 x 12 ground.
Canvas markFrame(Px outer, Px middle, Px inner, bool dot) {
    Canvas t(kTile, kTile);
    for (int y = 0; y < kRowStep; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int e = std::min({x, y, kTile - 1 - x, kRowStep - 1 - y});
            if (e == 0)
                t.set(x, y, outer);
            else if (e == 1)
                t.set(x, y, middle);
            else if (e == 2)
                t.set(x, y, inner);
        }
    if (dot) {
        for (int y = 4; y <= 7; ++y)
            for (int x = 5; x <= 9; ++x)
                t.set(x, y, (y == 4 || y == 7 || x == 5 || x == 9) ? inner : middle);
        for (auto [x, y] : {std::pair{5, 4}, {9, 4}, {5, 7}, {9, 7}})
            t.set(x, y, Px{});
    }
    return keyed(t, pal::keyWhite);
}

// The red cross-hair over the enemy's land: a thin ring, four ticks and a centre point, with a
// dark shadow to the lower right so that it shows on any ground.
Canvas crossHair() {
    const Px red = pal::aimRed, dark = pal::markRedDark;
    Canvas t(kTile, kTile);
    const float cx = 7.5f, cy = 5.5f;
    auto isRed = [&](int x, int y) {
        const float dx = F(x) + 0.5f - cx, dy = F(y) + 0.5f - cy;
        const float r = std::sqrt(dx * dx + dy * dy * 1.25f);
        if (r >= 3.6f && r < 4.7f)
            return true;
        if (x == 7 && (y <= 1 || y >= 9) && y <= 10)
            return true;
        if (y == 5 && (x <= 2 || x >= 12))
            return true;
        return x == 7 && y == 5;
    };
    for (int y = 0; y < kRowStep; ++y)
        for (int x = 0; x < kTile; ++x)
            if (!isRed(x, y) && (isRed(x - 1, y - 1) || isRed(x, y - 1) || isRed(x - 1, y)) &&
                x > 0)
                t.set(x, y, dark);
    for (int y = 0; y < kRowStep; ++y)
        for (int x = 0; x < kTile; ++x)
            if (isRed(x, y))
                t.set(x, y, red);
    return keyed(t, pal::keyWhite);
}

// ---------------------------------------------------------------------------------------------
// Ovals: the buttons, the question panel and the help page

struct OvalStyle {
    Px rim;               // the dark edge
    std::vector<Px> body; // top to bottom
    Px bevel;             // a light line inside the upper edge
    float rimWidth;
    float gloss; // strength of the soft highlight on the upper half
};

bool inSuper(float x, float y, float cx, float cy, float rx, float ry, float n) {
    if (rx <= 0.f || ry <= 0.f)
        return false;
    return std::pow(std::fabs(x - cx) / rx, n) + std::pow(std::fabs(y - cy) / ry, n) <= 1.f;
}

// An oval filling the rectangle, with soft edges; n = 2 is an ellipse, larger n squares it off.
void drawOval(Canvas &c, float x0, float y0, float w, float h, float n, const OvalStyle &s) {
    const float cx = x0 + w / 2.f, cy = y0 + h / 2.f, rx = w / 2.f, ry = h / 2.f;
    const float irx = rx - s.rimWidth, iry = ry - s.rimWidth;
    for (int y = std::max(0, I(y0)); y < std::min(c.h, I(y0 + h) + 1); ++y)
        for (int x = std::max(0, I(x0)); x < std::min(c.w, I(x0 + w) + 1); ++x) {
            const float outer = coverage(
                x, y, [&](float px, float py) { return inSuper(px, py, cx, cy, rx, ry, n); });
            if (outer <= 0.f)
                continue;
            const float inner = coverage(
                x, y, [&](float px, float py) { return inSuper(px, py, cx, cy, irx, iry, n); });
            const float bevel = coverage(x, y, [&](float px, float py) {
                return inSuper(px, py, cx, cy, irx, iry, n) &&
                       !inSuper(px, py - 1.6f, cx, cy, irx, iry, n) && py < cy;
            });
            const float gloss = coverage(x, y, [&](float px, float py) {
                return inSuper(px, py, cx, y0 + h * 0.33f, irx * 0.86f, h * 0.22f, 2.f);
            });
            const float t = (F(y) + 0.5f - y0) / h;
            c.over(x, y, s.rim, outer);
            c.over(x, y, ramp(s.body, t), inner);
            c.over(x, y, withAlpha(s.bevel, 0.75f), bevel);
            if (s.gloss > 0.f)
                c.over(x, y, withAlpha(pal::white, s.gloss * (1.f - t * 1.4f)), gloss);
        }
}

const OvalStyle kGreenOval{
    pal::green0, {pal::green4, pal::green3, pal::green2, pal::green1}, pal::green5, 2.f, 0.22f};
const OvalStyle kBrownOval{
    pal::brown0, {pal::brown4, pal::brown3, pal::brown2, pal::brown1}, pal::brownBevel, 2.f, 0.18f};
const OvalStyle kOrangeOval{pal::orange0,
                            {pal::orange4, pal::orange3, pal::orange2, pal::orange1},
                            pal::orange5,
                            2.f,
                            0.28f};
const OvalStyle kGreyOval{
    pal::oval0, {pal::oval4, pal::oval3, pal::oval2, pal::oval1}, pal::oval5, 2.f, 0.12f};

// A round-cornered rectangle of coverage, for plates and text bands.
bool inRoundRect(float x, float y, float x0, float y0, float w, float h, float r) {
    const float cx = std::clamp(x, x0 + r, x0 + w - r), cy = std::clamp(y, y0 + r, y0 + h - r);
    const float dx = x - cx, dy = y - cy;
    return x >= x0 && x <= x0 + w && y >= y0 && y <= y0 + h && dx * dx + dy * dy <= r * r;
}
void fillRoundRect(Canvas &c, float x0, float y0, float w, float h, float r, Px col) {
    for (int y = std::max(0, I(y0)); y < std::min(c.h, I(y0 + h) + 1); ++y)
        for (int x = std::max(0, I(x0)); x < std::min(c.w, I(x0 + w) + 1); ++x) {
            const float cov = coverage(
                x, y, [&](float px, float py) { return inRoundRect(px, py, x0, y0, w, h, r); });
            c.over(x, y, col, cov);
        }
}

// A recess cut into a surface: dark inside, shadowed along its top, lit along its bottom lip.
void recess(Canvas &c, float x0, float y0, float w, float h, float n, float depth) {
    const float cx = x0 + w / 2.f, cy = y0 + h / 2.f, rx = w / 2.f, ry = h / 2.f;
    for (int y = std::max(0, I(y0) - 1); y < std::min(c.h, I(y0 + h) + 2); ++y)
        for (int x = std::max(0, I(x0) - 1); x < std::min(c.w, I(x0 + w) + 2); ++x) {
            const float in = coverage(
                x, y, [&](float px, float py) { return inSuper(px, py, cx, cy, rx, ry, n); });
            const float lip = coverage(x, y, [&](float px, float py) {
                return inSuper(px, py - 1.5f, cx, cy, rx, ry, n) &&
                       !inSuper(px, py, cx, cy, rx, ry, n);
            });
            const float top = coverage(x, y, [&](float px, float py) {
                return inSuper(px, py, cx, cy, rx, ry, n) &&
                       !inSuper(px, py - 2.5f, cx, cy, rx, ry, n);
            });
            c.over(x, y, withAlpha(pal::shadow, depth), in);
            c.over(x, y, withAlpha(pal::shadow, depth * 0.7f), top);
            c.over(x, y, withAlpha(pal::white, 0.22f), lip);
        }
}

// Small pictures on the tool buttons, 12 x 11, outlined.
Canvas toolIcon(int tool) {
    using namespace pal;
    Canvas t(12, 11);
    if (tool == 1) { // Wall: courses of bricks
        for (int y = 1; y <= 9; ++y)
            for (int x = 0; x <= 11; ++x) {
                const int course = (y - 1) / 3, row = (y - 1) % 3;
                const bool joint = row == 2 || wrapi(x + course * 3, 6) == 5;
                t.set(x, y, joint ? earth6 : (row == 0 ? pal::brick2 : pal::brick1));
            }
    } else if (tool == 2) { // Industry: a saw-tooth factory and its chimney
        for (int x = 9; x <= 10; ++x)
            for (int y = 0; y <= 5; ++y)
                t.set(x, y, x == 9 ? pal::brick2 : pal::brick0);
        for (int tooth = 0; tooth < 2; ++tooth)
            for (int i = 0; i < 4; ++i)
                for (int y = 6 - i; y <= 5; ++y)
                    t.set(tooth * 4 + i, y, i == 3 ? pal::glass : grey4);
        for (int y = 5; y <= 10; ++y)
            for (int x = 0; x <= 11; ++x)
                t.set(x, y, y == 5 ? grey5 : pal::brick1);
        for (int x : {2, 3, 7, 8})
            t.set(x, 7, gold4), t.set(x, 8, gold3);
    } else if (tool == 3) { // House: a grey dome with a door
        drawBumps(t, {{6.f, 7.5f, 5.6f, 6.6f, 3.0f, 5.f}}, kGreyDome.shades);
        door(t, 5, 7, 2, 3, pal::doorGrey);
    } else { // Ground: a spade
        for (int i = 0; i < 6; ++i) {
            t.set(11 - i, i, wood3);
            t.set(10 - i, i, wood2);
        }
        t.set(11, 0, wood1);
        t.set(10, 0, wood1);
        for (int y = 5; y <= 10; ++y)
            for (int x = 0; x <= 5; ++x) {
                const int d = (x - 2) * (x - 2) + (y - 7) * (y - 7);
                if (d <= 10 && x + (10 - y) >= 2)
                    t.set(x, y, x + y < 11 ? grey5 : grey3);
            }
    }
    outline(t, pal::ink);
    return t;
}

Canvas commandButton(Fonts &f, const std::string &words) {
    Canvas c(100, 40);
    drawOval(c, 0.5f, 0.5f, 99.f, 39.f, 2.f, kGreenOval);
    label(c, f.bold(13), words, 50.f, 19.5f, pal::white, pal::green0);
    return keyed(c, pal::keyBlack);
}

Canvas toolButton(Fonts &f, const std::string &words, int tool, bool selected) {
    Canvas c(100, 40);
    drawOval(c, 0.5f, 0.5f, 99.f, 39.f, 2.f, selected ? kOrangeOval : kBrownOval);
    TTF_Font *font = f.bold(12);
    const Canvas icon = toolIcon(tool);
    const int tw = textWidth(font, words);
    const float total = F(icon.w + 5 + tw);
    const float left = 50.f - total / 2.f;
    blit(c, icon, I(left + 0.5f), 14, false);
    label(c, font, words, left + F(icon.w + 5) + F(tw) / 2.f, 19.5f, pal::white,
          selected ? pal::orange0 : pal::brown0);
    return keyed(c, pal::keyBlack);
}

Canvas greyButton() {
    Canvas c(100, 40);
    drawOval(c, 0.5f, 0.5f, 99.f, 39.f, 2.f, kGreyOval);
    return keyed(c, pal::keyBlack);
}

Canvas helpButton(Fonts &f) {
    Canvas c(41, 41);
    drawOval(c, 0.5f, 0.5f, 40.f, 40.f, 2.f, kGreenOval);
    label(c, f.bold(27), "?", 20.5f, 19.5f, pal::white, pal::green0);
    return keyed(c, pal::keyYellowGreen);
}

Canvas questionPanel() {
    Canvas c(300, 200);
    const OvalStyle panel{
        pal::green0, {pal::green3, pal::green2, pal::green2, pal::green1}, pal::green4, 3.f, 0.16f};
    drawOval(c, 0.5f, 0.5f, 299.f, 199.f, 2.2f, panel);
    // a thin light ring inside the rim
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float ring = coverage(x, y, [](float px, float py) {
                return inSuper(px, py, 150.f, 100.f, 141.f, 91.f, 2.2f) &&
                       !inSuper(px, py, 150.f, 100.f, 140.f, 90.f, 2.2f);
            });
            c.over(x, y, withAlpha(pal::green5, 0.5f), ring);
        }
    // The band behind the text. The lower half stays plain: it holds YES and NO for a question
    // and nothing for a level-end message.
    fillRoundRect(c, 24.f, 63.f, 252.f, 41.f, 12.f, withAlpha(pal::green0, 0.55f));
    fillRoundRect(c, 24.f, 103.f, 252.f, 1.5f, 0.5f, withAlpha(pal::green5, 0.25f));
    return keyed(c, pal::keyBlack);
}

struct HelpLine {
    std::string text;
    int kind; // 0 body, 1 heading, 2 title, 3 closing hint, 4 gap
};

// The help page's green oval with its lines set centred on `cx`, the block centred top to bottom.
Canvas helpPage(Fonts &f, const std::vector<HelpLine> &lines, float cx) {
    Canvas c(740, 360);
    const OvalStyle page{
        pal::green0, {pal::green2, pal::green2, pal::green1, pal::green1}, pal::green4, 4.f, 0.f};
    drawOval(c, 0.5f, 0.5f, 739.f, 359.f, 4.f, page);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float ring = coverage(x, y, [](float px, float py) {
                return inSuper(px, py, 370.f, 180.f, 361.f, 171.f, 4.f) &&
                       !inSuper(px, py, 370.f, 180.f, 360.f, 170.f, 4.f);
            });
            c.over(x, y, withAlpha(pal::green5, 0.45f), ring);
        }
    auto font = [&](int kind) {
        switch (kind) {
        case 2:
            return f.bold(24);
        case 1:
            return f.bold(13);
        case 3:
            return f.sans(11);
        default:
            return f.sans(13);
        }
    };
    auto height = [&](int kind) { return kind == 2 ? 32 : kind == 4 ? 7 : 15; };
    int total = 0;
    for (const HelpLine &l : lines)
        total += height(l.kind);
    float y = 180.f - F(total) / 2.f;
    for (const HelpLine &l : lines) {
        const float hgt = F(height(l.kind));
        if (l.kind != 4) {
            const Px colour = l.kind == 3 ? pal::green5 : pal::white;
            label(c, font(l.kind), l.text, cx, y + hgt / 2.f, colour, pal::green0);
        }
        y += hgt;
    }
    return c;
}

Canvas helpPicture(Fonts &f) {
    const std::vector<HelpLine> lines{
        {"Help", 2},
        {"How to win:", 1},
        {"Hit enemy golden house", 0},
        {"You must have at least one house, one industry and the golden house intact during each "
         "level",
         0},
        {"", 4},
        {"Ground:", 1},
        {"Demolish walls, houses and industries", 0},
        {"", 4},
        {"Build a Wall:", 1},
        {"How: You can only build a wall beside another wall", 0},
        {"Why: Build walls for the houses and industries", 0},
        {"", 4},
        {"Build a House:", 1},
        {"How: You can only build a house beside a wall", 0},
        {"Why: Your precision of aim increase", 0},
        {"", 4},
        {"Build an Industry:", 1},
        {"How: Build four industries (look like small industries) in a square and a wall around it",
         0},
        {"Why: The amount of bombs increase", 0},
        {"", 4},
        {"(click to close)", 3},
    };
    return keyed(helpPage(f, lines, 370.f), pal::keyBlack);
}

// The second help page: how to build a cannon (drawn on the left, a ring of the player's walls
// round four industry cells, and the cannon it becomes), how to fire, win and lose, the keys.
Canvas helpMorePicture(Fonts &f, const std::map<std::string, Canvas> &tiles) {
    const std::vector<HelpLine> lines{
        {"More help", 2},
        {"Build:", 1},
        {"Choose a tool, then click a cell on your half of the board, the left one", 0},
        {"A cannon: four industries in a square inside a ring of twelve walls", 0},
        {"A cannon or an industry drawn hatched does not fire", 0},
        {"", 4},
        {"Fire:", 1},
        {"Click the computer's half: one shot more than you have cannons, up to eleven", 0},
        {"The more houses you have, the closer the shots fall to the cross-hair", 0},
        {"", 4},
        {"Win and lose:", 1},
        {"Hit the computer's gold house to win a level; win ten levels to win the game", 0},
        {"You lose when your last cannon, your last house or your gold house is gone", 0},
        {"", 4},
        {"Keys:", 1},
        {"1 to 4 or W, I, H, G: Wall, Industry, House, Ground", 0},
        {"P: pause     M: sound off or on     F11 or Alt+Enter: full screen or window", 0},
        {"Escape: pause, and Escape again to quit", 0},
        {"", 4},
        {"Command line: kelvarn --help lists the options", 0},
        {"", 4},
        {"(click to close)", 3},
    };
    Canvas c = helpPage(f, lines, 418.f);
    // The ring, and the cannon it makes, each at twice the board's size: tiles 15 px apart
    // across and 12 down, each row drawn over the row above.
    auto tile = [&](const std::string &name) -> const Canvas & { return tiles.at(name); };
    auto drawBlock = [&](int x0, int y0, bool cannon) {
        Canvas block(60, 51);
        const char *walls[4][4] = {{"wall6", "wall1", "wall1", "wall4"},
                                   {"wall2", nullptr, nullptr, "wall2"},
                                   {"wall2", nullptr, nullptr, "wall2"},
                                   {"wall7", "wall1", "wall1", "wall5"}};
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) {
                std::string name;
                if (walls[r][col])
                    name = walls[r][col];
                else if (cannon)
                    name = "kanon" + std::to_string(1 + (r - 1) * 2 + (col - 1));
                else
                    name = "kanon5";
                blit(block, tile(name), col * 15, r * 12, true);
            }
        for (int y = 0; y < block.h * 2; ++y)
            for (int x = 0; x < block.w * 2; ++x) {
                const Px p = block.get(x / 2, y / 2);
                if (p.a > 0)
                    c.over(x0 + x, y0 + y, p, 1.f);
            }
    };
    drawBlock(48, 70, false);
    drawBlock(48, 200, true);
    label(c, f.bold(13), "a ring ...", 108.f, 183.f, pal::white, pal::green0);
    label(c, f.bold(13), "... makes a cannon", 108.f, 313.f, pal::white, pal::green0);
    return keyed(c, pal::keyBlack);
}

// A build the rules refused: a red cross on the cell, with a dark rim so that it shows on any
// ground and reads without its colour.
Canvas refusedMark() {
    Canvas t(kTile, kTile);
    auto onCross = [](int x, int y) {
        const int dx = x - 2, dy = y - 1; // the cross spans columns 2..12, rows 1..10
        return dx >= 0 && dy >= 0 && dx <= 10 && dy <= 9 &&
               (std::abs(dx - dy * 10 / 9) <= 1 || std::abs(dx - (9 - dy) * 10 / 9) <= 1);
    };
    for (int y = 0; y < kRowStep; ++y)
        for (int x = 0; x < kTile; ++x) {
            if (onCross(x, y))
                t.set(x, y, pal::markRed);
            else if (onCross(x - 1, y) || onCross(x + 1, y) || onCross(x, y - 1) ||
                     onCross(x, y + 1))
                t.set(x, y, pal::markRedDark);
        }
    return keyed(t, pal::keyWhite);
}

// Over a cannon or an industry cell that does not fire: dark diagonal hatching, which reads by
// its pattern whatever the colours around it.
Canvas notFiringMark() {
    Canvas t(kTile, kTile);
    for (int y = 0; y < kRowStep; ++y)
        for (int x = 0; x < kTile; ++x)
            if ((x + y) % 4 < 2)
                t.set(x, y, withAlpha(pal::ink, 0.62f));
            else
                t.set(x, y, withAlpha(pal::white, 0.18f));
    return keyed(t, pal::keyBlack);
}

// Gold letters with a dark outline and a drop shadow.
void goldText(Canvas &c, TTF_Font *font, const std::string &s, float cx, float cy,
              int outlineWidth) {
    using namespace pal;
    const Canvas m = textMask(font, s);
    const Canvas edge = grow(m, outlineWidth);
    const int x = I(cx - F(m.w) / 2.f + 0.5f), y = I(cy - F(m.h) / 2.f + 0.5f);
    paintMask(c, edge, x - outlineWidth + 2, y - outlineWidth + 2, withAlpha(shadow, 0.6f));
    paintMask(c, edge, x - outlineWidth, y - outlineWidth, gold0);
    // find the glyphs' vertical extent for the gradient
    int top = m.h, bottom = 0;
    for (int j = 0; j < m.h; ++j)
        for (int i = 0; i < m.w; ++i)
            if (m.get(i, j).a > 64)
                top = std::min(top, j), bottom = std::max(bottom, j);
    const std::vector<Px> grad{gold5, gold4, gold3, gold2, gold3};
    paintMask(c, m, x, y,
              [&](int, int j) { return ramp(grad, F(j - top) / F(std::max(1, bottom - top))); });
    // a light line along the top of every letter
    paintMask(c, m, x, y, [&](int i, int j) {
        const bool edgeTop = m.get(i, j - 1).a < 60;
        return withAlpha(gold5, edgeTop ? 0.8f : 0.f);
    });
}

Canvas logoPicture(Fonts &f) {
    Canvas c(245, 61);
    int size = 48;
    while (size > 20 && textWidth(f.serifBold(size), "Kelvarn") > 215)
        --size;
    goldText(c, f.serifBold(size), "Kelvarn", 122.5f, 30.f, 2);
    return keyed(c, pal::keyBlack);
}

Canvas creditsPicture(Fonts &f) {
    Canvas c(300, 80);
    goldText(c, f.serifBold(28), "Kelvarn", 150.f, 28.f, 2);
    label(c, f.sans(12), "an artillery and building game", 150.f, 57.f, pal::sand5, pal::ink);
    // small ornaments on either side of the title
    for (float side : {-1.f, 1.f}) {
        const float ox = 150.f + side * 82.f;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const float cov = coverage(x, y, [&](float px, float py) {
                    return std::fabs(px - ox) / 5.f + std::fabs(py - 30.f) / 5.f <= 1.f;
                });
                c.over(x, y, pal::gold3, cov);
            }
        for (int x = 0; x < 22; ++x) {
            const int px = I(ox + side * (8.f + F(x)));
            c.over(px, 30, withAlpha(pal::gold3, 1.f - F(x) / 22.f));
        }
    }
    return keyed(c, pal::keyBlack);
}

// ---------------------------------------------------------------------------------------------
// The board background: calm grass with a little variation, the two halves a shade apart and a
// row of boundary stones at x 375.

Canvas groundPicture() {
    using namespace pal;
    Canvas c(750, 365);
    const std::vector<Px> grass{grass0, grass1, grass2, grass3, grass4};
    const std::vector<Px> soil{soil0, soil1, soil2, soil3};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float big = fbm(F(x) / 110.f, F(y) / 80.f, 21, 3);
            const float mid = fbm(F(x) / 16.f, F(y) / 12.f, 22, 2);
            const float fine = rnd(x, y, 23);
            const float v =
                0.52f + (big - 0.5f) * 0.9f + (mid - 0.5f) * 0.55f + (fine - 0.5f) * 0.16f;
            Px q = step(grass, v + (bayer(x, y) - 0.5f) * 0.2f);
            const float patch = fbm(F(x) / 40.f, F(y) / 30.f, 31, 2);
            // bare patches, their edges dithered into the grass
            const float into = (patch - 0.75f) / 0.035f;
            if (into > 0.f && (into >= 1.f || bayer(x, y) < into))
                q = step(soil, 0.62f + (mid - 0.5f) * 0.8f + (fine - 0.5f) * 0.3f -
                                   clamp01(into - 1.f) * 0.15f);
            // the player's land a touch warmer, the computer's a touch cooler
            q = x < 375 ? mix(q, pal::warmTint, 0.06f) : mix(q, pal::coolTint, 0.07f);
            c.set(x, y, q);
        }
    Rng r(77);
    for (int i = 0; i < 2600; ++i) { // grass tufts
        const int x = r.i(1, c.w - 2), y = r.i(0, c.h - 3);
        const Px base = c.get(x, y + 1);
        if (base.g < base.r + 10)
            continue; // not on bare earth
        c.set(x - 1, y, mix(grassTip, base, 0.35f));
        c.set(x + 1, y, mix(grassTip, base, 0.35f));
        c.set(x, y + 1, grassTip);
        c.set(x, y + 2, grass0);
    }
    const Px flowers[4] = {flowerYellow, flowerWhite, flowerBlue, flowerRed};
    for (int i = 0; i < 170; ++i) {
        const int x = r.i(1, c.w - 2), y = r.i(1, c.h - 2);
        c.set(x, y, flowers[r.i(0, 3)]);
        c.set(x, y + 1, grass0);
    }
    for (int i = 0; i < 110; ++i) { // pebbles
        const int x = r.i(1, c.w - 3), y = r.i(1, c.h - 2);
        c.set(x, y, grey4);
        c.set(x + 1, y, grey3);
        c.set(x, y + 1, grass0);
        c.set(x + 1, y + 1, grass0);
    }
    // The boundary: a faint worn line and a small stone on every cell row.
    for (int y = 0; y < c.h; ++y) {
        c.set(374, y, scaleRgb(c.get(374, y), 0.84f));
        c.set(375, y, scaleRgb(c.get(375, y), 0.9f));
        if (y % 12 == 5) {
            c.set(374, y, grey4);
            c.set(375, y, grey3);
            c.set(374, y + 1, grey2);
            c.set(375, y + 1, grey1);
        }
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Frames: dressed stone, sunlit sandstone between levels and dark slate during a level.

struct StoneColours {
    Px mortar;
    std::vector<Px> tones; // dark to light
    Px high, low;
};
const StoneColours kSand{
    pal::sand0, {pal::sand1, pal::sand2, pal::sand3, pal::sand4}, pal::sand5, pal::sand1};
const StoneColours kSlate{
    pal::slate0, {pal::slate2, pal::slate3, pal::slate3, pal::slate4}, pal::slate5, pal::slate1};

// Courses of blocks of random length, each block bevelled: lit on top and left, dark below.
void masonry(Canvas &c, const StoneColours &s, uint32_t seed, int courseH, int minLen, int maxLen) {
    for (int course = 0; course * courseH < c.h; ++course) {
        Rng r(seed * 1000u + static_cast<uint32_t>(course));
        int x = -r.i(0, maxLen);
        while (x < c.w) {
            const int len = r.i(minLen, maxLen);
            const float tone = r.f();
            const int y0 = course * courseH;
            for (int y = y0; y < y0 + courseH && y < c.h; ++y)
                for (int i = 0; i < len; ++i) {
                    const int px = x + i;
                    if (px < 0 || px >= c.w)
                        continue;
                    Px q;
                    if (y == y0 + courseH - 1 || i == len - 1)
                        q = s.mortar;
                    else if (y == y0)
                        q = s.high;
                    else if (i == 0)
                        q = mix(s.high, step(s.tones, tone), 0.5f);
                    else if (y == y0 + courseH - 2 || i == len - 2)
                        q = s.low;
                    else {
                        const float n = fbm(F(px) / 6.f, F(y) / 6.f, seed + 5u, 2) - 0.5f;
                        q = step(s.tones,
                                 tone * 0.6f + 0.2f + n * 0.5f + (bayer(px, y) - 0.5f) * 0.15f);
                        if (rnd(px, y, seed + 9u) > 0.97f)
                            q = s.low;
                    }
                    c.set(px, y, q);
                }
            x += len;
        }
    }
}

void rivet(Canvas &c, int x, int y, bool dark) {
    const Px a = dark ? pal::iron3 : pal::gold4, b = dark ? pal::iron2 : pal::gold2,
             d = dark ? pal::iron0 : pal::gold0;
    c.set(x, y, a);
    c.set(x + 1, y, b);
    c.set(x, y + 1, b);
    c.set(x + 1, y + 1, d);
    c.set(x - 1, y, withAlpha(d, 1.f));
    c.set(x, y - 1, withAlpha(a, 1.f));
}

// A flat plate sunk into the stone, with rivets at its corners.
void plate(Canvas &c, int x0, int y0, int w, int h, bool dark) {
    fillRoundRect(c, F(x0), F(y0), F(w), F(h), 4.f,
                  dark ? withAlpha(pal::slate0, 0.85f) : withAlpha(pal::plateBrown, 0.85f));
    fillRoundRect(c, F(x0), F(y0), F(w), 2.f, 1.f, withAlpha(pal::shadow, 0.4f));
    fillRoundRect(c, F(x0 + 2), F(y0 + h - 1), F(w - 4), 1.2f, 0.5f, withAlpha(pal::white, 0.22f));
    rivet(c, x0 + 4, y0 + 4, dark);
    rivet(c, x0 + w - 6, y0 + 4, dark);
    rivet(c, x0 + 4, y0 + h - 6, dark);
    rivet(c, x0 + w - 6, y0 + h - 6, dark);
}

// Tiny pictures beside the two gauges: a dome for houses, a cannon for industry.
void gaugeIcons(Canvas &c, bool dark) {
    Canvas dome(11, 9);
    drawBumps(dome, {{5.5f, 6.5f, 4.8f, 5.6f, 2.0f, 4.f}}, kGreyDome.shades);
    outline(dome, pal::ink);
    blit(c, dome, 55, 72, false);
    Canvas gun(13, 9);
    for (int i = 0; i <= 8; ++i) { // the barrel, raised towards the enemy
        const int x = 3 + i, y = 5 - i / 2;
        gun.set(x, y - 1, pal::iron4);
        gun.set(x, y, pal::iron3);
        gun.set(x, y + 1, pal::iron1);
    }
    for (int y = 3; y <= 8; ++y) // the wheel
        for (int x = 1; x <= 6; ++x) {
            const float d = std::hypot(F(x) - 3.5f, F(y) - 6.f);
            if (d <= 2.6f)
                gun.set(x, y, d < 1.f ? pal::wood3 : d < 1.8f ? pal::wood1 : pal::wood2);
        }
    outline(gun, pal::ink);
    blit(c, gun, 130, 111, false);
    (void)dark;
}

// The game's message box: a plate of the dark frames' slate in a gold rim, a band for the
// caption "Kelvarn" along its top and a sunk band for the text; the OK button sits below it.
Canvas messageBoxPicture() {
    using namespace pal;
    Canvas c(440, 170);
    Canvas stone(c.w, c.h);
    masonry(stone, kSlate, 401u, 14, 26, 64);
    const float w = F(c.w) - 1.f, h = F(c.h) - 1.f;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float in = coverage(x, y, [&](float px, float py) {
                return inRoundRect(px, py, 0.5f, 0.5f, w, h, 12.f);
            });
            c.over(x, y, stone.get(x, y), in);
            const float rim = coverage(x, y, [&](float px, float py) {
                return inRoundRect(px, py, 0.5f, 0.5f, w, h, 12.f) &&
                       !inRoundRect(px, py, 3.5f, 3.5f, w - 6.f, h - 6.f, 9.f);
            });
            c.over(x, y, ramp({gold3, gold2, gold1}, F(y) / h), rim);
            const float inner = coverage(x, y, [&](float px, float py) {
                return inRoundRect(px, py, 3.5f, 3.5f, w - 6.f, h - 6.f, 9.f) &&
                       !inRoundRect(px, py, 4.5f, 4.5f, w - 8.f, h - 8.f, 8.f);
            });
            c.over(x, y, withAlpha(shadow, 0.7f), inner);
        }
    plate(c, 12, 8, 416, 28, true);  // the caption
    plate(c, 12, 42, 416, 68, true); // the text
    return keyed(c, keyBlack);
}

Canvas topFrame(bool dark) {
    const StoneColours &s = dark ? kSlate : kSand;
    Canvas c(800, 140);
    masonry(c, s, dark ? 301u : 201u, 14, 26, 64);
    // The cornice along the bottom, above the board.
    for (int y = 126; y < 140; ++y)
        for (int x = 0; x < 800; ++x) {
            Px q = y == 126   ? s.mortar
                   : y == 127 ? s.high
                   : y < 134  ? s.tones[2]
                   : y < 137  ? s.tones[0]
                              : s.mortar;
            if (y > 127 && y < 134 && wrapi(x, 40) == 0)
                q = s.low;
            c.set(x, y, q);
        }
    for (int x = 0; x < 800; ++x) {
        c.set(x, 0, s.mortar);
        c.over(x, 138, withAlpha(pal::shadow, 0.6f));
        c.over(x, 139, withAlpha(pal::shadow, 0.8f));
    }
    // Seats for the buttons, so that they sit in the stone rather than on it.
    const int seats[8][2] = {{565, 8}, {664, 32}, {586, 71}, {685, 96},
                             {137, 8}, {38, 32},  {114, 71}, {15, 96}};
    for (const auto &st : seats)
        recess(c, F(st[0] - 2), F(st[1] - 2), 104.f, 44.f, 2.f, 0.42f);
    recess(c, 754.f, -1.f, 47.f, 47.f, 2.f, 0.45f); // the "?"
    plate(c, 268, 26, 269, 73, dark);               // under the title
    fillRoundRect(c, 1.f, 1.f, 104.f, 21.f, 4.f,
                  dark ? withAlpha(pal::slate0, 0.85f)
                       : withAlpha(pal::plateBrown, 0.85f)); // behind "Level n"
    fillRoundRect(c, 1.f, 1.f, 104.f, 2.f, 1.f, withAlpha(pal::shadow, 0.4f));
    fillRoundRect(c, 3.f, 21.f, 100.f, 1.2f, 0.5f, withAlpha(pal::white, 0.18f));
    // Slots of the two gauges, a pixel around each.
    for (const auto &g : {std::array<int, 2>{68, 72}, std::array<int, 2>{144, 111}}) {
        for (int x = g[0] - 2; x < g[0] + 42; ++x)
            for (int y = g[1] - 2; y < g[1] + 11; ++y)
                c.set(x, y, pal::ink);
        for (int x = g[0] - 2; x < g[0] + 42; ++x)
            c.set(x, g[1] + 11, s.high);
    }
    gaugeIcons(c, dark);
    return c;
}

Canvas bottomFrame(bool dark) {
    const StoneColours &s = dark ? kSlate : kSand;
    Canvas c(800, 96);
    masonry(c, s, dark ? 302u : 202u, 14, 26, 64);
    for (int x = 0; x < 800; ++x) { // row 0 lies under the board's edge; the lip starts at row 1
        c.set(x, 0, s.mortar);
        c.set(x, 1, s.mortar);
        c.set(x, 2, s.high);
        c.set(x, 95, s.mortar);
    }
    plate(c, 252, 6, 310, 80, dark);
    return c;
}

Canvas sideFrame(bool dark, bool left) {
    const StoneColours &s = dark ? kSlate : kSand;
    Canvas c(25, 396);
    masonry(c, s, (dark ? 303u : 203u) + (left ? 0u : 7u), 14, 12, 26);
    for (int y = 0; y < c.h; ++y) {
        // the edge by the board: a dark cut and a lit arris
        const int cut = left ? 24 : 0, arris = left ? 23 : 1;
        c.set(cut, y, s.mortar);
        c.set(arris, y, s.high);
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Clouds: white heaps shaded blue-grey underneath, with soft edges, on the grey key.

Canvas cloudPicture(int w, int h, uint32_t seed) {
    using namespace pal;
    struct Puff {
        float x, y, r;
    };
    Rng r(seed);
    std::vector<Puff> puffs;
    const float m = F(std::min(w, h));
    const float baseY = F(h) * 0.76f;
    // A row of puffs along a flat base, larger towards the middle, and a few on top; all kept
    // clear of the picture's edges.
    auto add = [&](float x, float y, float rr) {
        rr = std::min(rr, F(w) / 2.f - 8.f);
        puffs.push_back({std::clamp(x, rr + 6.f, F(w) - rr - 6.f), std::max(y, rr + 6.f), rr});
    };
    const int n = 7 + w / 60;
    for (int i = 0; i < n; ++i) {
        const float t = (F(i) + r.f(0.2f, 0.8f)) / F(n);
        const float rr =
            m * r.f(0.15f, 0.2f) * (1.f - 0.5f * std::fabs(t - 0.5f) * 2.f) + m * 0.05f;
        add(F(w) * (0.15f + 0.7f * t), baseY - rr * r.f(0.25f, 0.55f), rr);
    }
    for (int i = 0; i < 4 + w / 90; ++i)
        add(F(w) * r.f(0.26f, 0.74f), baseY - m * r.f(0.26f, 0.4f), m * r.f(0.13f, 0.2f));
    const std::vector<Px> shades{cloud0, cloud1, cloud2, cloud3, cloud4, cloud5};
    Canvas c(w, h);
    const float lx = -0.35f, ly = -0.8f, lz = 0.48f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = F(x) + 0.5f, py = F(y) + 0.5f;
            // The normal is a soft blend of the puffs' own, weighted towards the one in front,
            // so that neighbouring puffs shade into each other instead of meeting at a crease.
            float inside = -1.f, wsum = 0.f, nx = 0.f, ny = 0.f, nz = 0.f;
            for (const Puff &p : puffs) {
                const float dx = (px - p.x) / p.r, dy = (py - p.y) / p.r;
                const float q = 1.f - dx * dx - dy * dy;
                inside = std::max(inside, q);
                if (q <= 0.f)
                    continue;
                const float hgt = std::sqrt(q) * p.r;
                const float wgt = std::exp(hgt / (m * 0.025f));
                nx += dx * wgt;
                ny += dy * wgt;
                nz += std::sqrt(q) * wgt;
                wsum += wgt;
            }
            const float noise = fbm(px / 18.f, py / 18.f, seed + 3u, 3) - 0.5f;
            const float bottomCut =
                1.f - smoothstep(baseY + m * 0.03f, baseY + m * 0.08f, py + noise * m * 0.03f);
            const float a = smoothstep(0.f, 0.1f, inside + noise * 0.22f) * bottomCut;
            if (a <= 0.f)
                continue;
            if (wsum > 0.f) {
                nx /= wsum;
                ny /= wsum;
                nz /= wsum;
            } else {
                nz = 0.3f;
            }
            const float lit = nx * lx + ny * ly + nz * lz;
            const float t = 0.55f + lit * 0.5f - (py - (baseY - m * 0.3f)) / m * 0.8f +
                            noise * 0.2f + (1.f - a) * 0.3f;
            c.over(x, y, withAlpha(step(shades, t + (bayer(x, y) - 0.5f) * 0.1f), 0.94f), a);
        }
    return keyed(c, keyGrey);
}

// ---------------------------------------------------------------------------------------------
// The window icon: a gold house on a shield split in the two sides' colours. Bold shapes, so that
// it still reads at 16 x 16.

Canvas iconPicture() {
    using namespace pal;
    Canvas c(256, 256);
    auto shield = [](float x, float y, float s) {
        const float u = (x - 128.f) / (114.f * s), v = (y - 132.f) / (118.f * s);
        if (v < -1.f || v > 1.f)
            return false;
        const float hw =
            v < 0.05f ? 1.f : std::pow(std::cos((v - 0.05f) / 0.95f * kPi / 2.f), 0.7f);
        return std::fabs(u) <= hw;
    };
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float outer =
                coverage(x, y, [&](float px, float py) { return shield(px, py, 1.f); });
            if (outer <= 0.f)
                continue;
            const float rim =
                coverage(x, y, [&](float px, float py) { return shield(px, py, 0.94f); });
            const float field =
                coverage(x, y, [&](float px, float py) { return shield(px, py, 0.87f); });
            const float t = F(y) / 256.f;
            c.over(x, y, iron0, outer);
            c.over(x, y, ramp({grey5, grey3, grey2}, t), rim);
            const Px side =
                x < 128 ? ramp({earth4, earth3, earth2}, t) : ramp({olive4, olive3, olive2}, t);
            c.over(x, y, side, field);
        }
    // The gold house under a front gable, glowing.
    auto house = [](float px, float py, float grow) {
        const bool roof = py >= 46.f - grow && py <= 122.f + grow &&
                          std::fabs(px - 128.f) <= (py - 46.f) * 1.12f + grow * 1.5f;
        const bool body =
            px >= 80.f - grow && px <= 176.f + grow && py >= 110.f && py <= 204.f + grow;
        return roof || body;
    };
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float dx = (F(x) - 128.f) / 118.f, dy = (F(y) - 130.f) / 104.f;
            const float glow = clamp01(1.f - std::sqrt(dx * dx + dy * dy));
            if (glow > 0.f)
                c.over(x, y, withAlpha(gold5, 0.55f * glow * glow));
            const float edge =
                coverage(x, y, [&](float px, float py) { return house(px, py, 7.f); });
            const float in = coverage(x, y, [&](float px, float py) { return house(px, py, 0.f); });
            c.over(x, y, gold0, edge);
            const bool roof = F(y) < 118.f;
            const Px col = roof ? (F(x) < 128.f ? gold5 : gold3) : (F(x) < 128.f ? gold4 : gold3);
            c.over(x, y, col, in);
            const float door = coverage(x, y, [](float qx, float qy) {
                return qx >= 110.f && qx <= 146.f && qy <= 204.f &&
                       (qy >= 168.f ||
                        (qx - 128.f) * (qx - 128.f) + (qy - 168.f) * (qy - 168.f) <= 18.f * 18.f);
            });
            c.over(x, y, F(y) < 176.f ? ember2 : ember1, door);
            const float eaves = coverage(x, y, [](float qx, float qy) {
                return qy >= 112.f && qy <= 124.f && std::fabs(qx - 128.f) <= 96.f;
            });
            c.over(x, y, gold0, eaves);
        }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Every picture, by the name of its holder

struct WallShape {
    int number;
    bool L, R, U, D;
};
// The twelve wall pieces by the sides they join (there is no piece 8).
const WallShape kWallShapes[12] = {
    {1, true, true, false, false}, {2, false, false, true, true},   {3, true, true, true, true},
    {4, true, false, false, true}, {5, true, false, true, false},   {6, false, true, false, true},
    {7, false, true, true, false}, {9, false, false, false, false}, {10, false, true, true, true},
    {11, true, false, true, true}, {12, true, true, true, false},   {13, true, true, false, true}};

using PictureSet = std::map<std::string, Canvas>;

PictureSet drawAll(Fonts &fonts) {
    PictureSet out;
    out["back1"] = groundPicture();
    out["top1"] = topFrame(false);
    out["top2"] = topFrame(true);
    out["bottom1"] = bottomFrame(false);
    out["bottom2"] = bottomFrame(true);
    out["left1"] = sideFrame(false, true);
    out["left2"] = sideFrame(true, true);
    out["right1"] = sideFrame(false, false);
    out["right2"] = sideFrame(true, false);

    out["tree1"] = treeTile();
    out["water1"] = waterTile(0);
    out["water2"] = waterTile(1);
    out["goldhouse"] = goldHouseTile();
    for (const WallShape &s : kWallShapes) {
        out["wall" + std::to_string(s.number)] = wallTile(s.L, s.R, s.U, s.D, kPlayerWall);
        out["w" + std::to_string(s.number)] = wallTile(s.L, s.R, s.U, s.D, kComputerWall);
    }
    out["kanon5"] = factoryTile(kPlayer);
    out["kanon10"] = factoryTile(kComputer);
    const auto player = cannonQuarters(cannonPicture(kPlayer, true), 14);
    const auto computer = cannonQuarters(cannonPicture(kComputer, false), 15);
    for (int q = 0; q < 4; ++q) {
        out["kanon" + std::to_string(q + 1)] = player[static_cast<size_t>(q)];
        out["kanon" + std::to_string(q + 6)] = computer[static_cast<size_t>(q)];
    }
    for (int v = 1; v <= 3; ++v) {
        out["house" + std::to_string(v)] = houseTile(v, kGreyDome);
        out["house" + std::to_string(v + 3)] = houseTile(v, kYellowDome);
    }
    out["hole1"] = craterTile(0);
    out["hole2"] = craterTile(1);
    out["mark1"] = markFrame(pal::markGreenDark, pal::markGreen, pal::markGreenDark, true);
    out["mark2"] = markFrame(pal::markRedDark, pal::markRed, pal::markRedDark, false);
    out["mark3"] = markFrame(pal::markBrownDark, pal::markBrown, pal::markBrownDark, false);
    out["mark4"] = markFrame(pal::markBlack, pal::markBlack, pal::markGrey, false);
    out["mark5"] = crossHair();

    out["Imagevagg1"] = toolButton(fonts, "Wall", 1, false);
    out["Imagevagg2"] = toolButton(fonts, "Wall", 1, true);
    out["Imageindustri1"] = toolButton(fonts, "Industry", 2, false);
    out["ImageIndustri2"] = toolButton(fonts, "Industry", 2, true);
    out["Imagehus1"] = toolButton(fonts, "House", 3, false);
    out["ImageHus2"] = toolButton(fonts, "House", 3, true);
    out["Imagegrund1"] = toolButton(fonts, "Ground", 4, false);
    out["Imagegrund2"] = toolButton(fonts, "Ground", 4, true);
    out["imagegrey"] = greyButton();
    out["buttnew"] = commandButton(fonts, "New Game");
    out["buttload"] = commandButton(fonts, "Load Game");
    out["buttsave"] = commandButton(fonts, "Save Game");
    out["buttquit"] = commandButton(fonts, "Quit");
    out["buttyes"] = commandButton(fonts, "YES");
    out["buttno"] = commandButton(fonts, "NO");
    out["panelq"] = questionPanel();
    out["Imagehelp"] = helpPicture(fonts);
    out["Imagehelp2"] = helpMorePicture(fonts, out);
    out["butthelpmore"] = commandButton(fonts, "More help");
    out["refused"] = refusedMark();
    out["notfiring"] = notFiringMark();
    out["Imagelogo"] = logoPicture(fonts);
    out["Imagecredits"] = creditsPicture(fonts);
    out["Imagefrage"] = helpButton(fonts);
    out["msgbox"] = messageBoxPicture();
    out["buttok"] = commandButton(fonts, "OK");
    out["cloud1"] = cloudPicture(500, 365, 1001);
    out["cloud2"] = cloudPicture(375, 274, 1002);
    out["cloud3"] = cloudPicture(281, 205, 1003);
    out["cloud4"] = cloudPicture(211, 154, 1004);
    out["icon"] = iconPicture();
    drawImpacts(out);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Mock screens, composed as the game composes them, to judge the pictures together.

std::vector<std::string> previewMap() {
    std::vector<std::string> m(30, std::string(50, 'X'));
    auto put = [&](int row, int col, const std::string &s) {
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] != ' ')
                m[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1) + i] = s[i];
    };
    put(3, 2, "1111111");
    put(4, 2, "1221221");
    put(5, 2, "1221221");
    put(6, 2, "1111111");
    put(7, 2, "33 3 3");
    put(10, 3, "111   3");
    put(11, 3, "1P11111");
    put(12, 3, "111   1");
    put(13, 9, "13");
    put(14, 9, "1");
    put(14, 3, "1111");
    put(15, 3, "22 1");
    put(16, 3, "22");
    put(18, 10, "2");
    put(18, 14, "WWWW");
    put(19, 13, "WWWWWW");
    put(20, 13, "WWWWWW");
    put(21, 14, "WWW");
    put(21, 2, "1");
    put(22, 2, "1");
    put(23, 2, "1  3");
    put(24, 2, "1111111111111");
    put(22, 8, "1");
    put(23, 8, "1");
    put(25, 8, "1     1");
    put(26, 8, "1     1");
    put(27, 8, "1     1");
    put(28, 8, "1111");
    put(25, 3, "3");
    put(25, 10, "3");
    put(27, 4, "1");
    // The computer's half: the same, mirrored, in its own characters.
    for (auto &row : m)
        for (int c = 0; c < 25; ++c) {
            char ch0 = row[static_cast<size_t>(c)];
            char mapped = ch0 == '1'   ? 'A'
                          : ch0 == '2' ? 'B'
                          : ch0 == '3' ? 'C'
                          : ch0 == 'P' ? 'G'
                                       : ch0;
            row[static_cast<size_t>(49 - c)] = mapped;
        }
    for (auto [r, c] : {std::pair{2, 3},
                        {9, 20},
                        {13, 16},
                        {17, 23},
                        {27, 19},
                        {29, 12},
                        {8, 44},
                        {20, 30},
                        {26, 37}})
        put(r, c, "T");
    for (auto [r, c] : {std::pair{9, 15}, {16, 20}, {22, 22}, {12, 33}, {14, 38}, {6, 30}, {7, 31}})
        put(r, c, "H");
    return m;
}

Canvas previewBoard(const PictureSet &p) {
    const auto m = previewMap();
    auto at = [&](int r, int c) -> char {
        if (r < 0 || r >= 30 || c < 0 || c >= 50)
            return 0;
        return m[static_cast<size_t>(r)][static_cast<size_t>(c)];
    };
    // cannon quarters by cell
    std::map<std::pair<int, int>, int> quarter;
    for (int r = 1; r < 28; ++r)
        for (int c = 1; c < 47; ++c)
            for (auto [ind, wall] : {std::pair{'2', '1'}, {'B', 'A'}}) {
                if (at(r, c) != ind || at(r, c + 1) != ind || at(r + 1, c) != ind ||
                    at(r + 1, c + 1) != ind)
                    continue;
                bool ring = true;
                for (int i = -1; i <= 2; ++i)
                    ring = ring && at(r - 1, c + i) == wall && at(r + 2, c + i) == wall &&
                           at(r + i, c - 1) == wall && at(r + i, c + 2) == wall;
                if (!ring)
                    continue;
                const int base = ind == '2' ? 1 : 6;
                quarter[{r, c}] = base;
                quarter[{r, c + 1}] = base + 1;
                quarter[{r + 1, c}] = base + 2;
                quarter[{r + 1, c + 1}] = base + 3;
            }
    Canvas b = p.at("back1");
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 50; ++c) {
            const char ch0 = at(r, c);
            std::string name;
            if (auto it = quarter.find({r, c}); it != quarter.end())
                name = "kanon" + std::to_string(it->second);
            else if (ch0 == 'W')
                name = (r * 7 + c * 3) % 2 ? "water1" : "water2";
            else if (ch0 == 'P' || ch0 == 'G')
                name = "goldhouse";
            else if (ch0 == 'T')
                name = "tree1";
            else if (ch0 == 'H')
                name = (r + c) % 2 ? "hole1" : "hole2";
            else if (ch0 == '2')
                name = "kanon5";
            else if (ch0 == 'B')
                name = "kanon10";
            else if (ch0 == '3')
                name = "house" + std::to_string(1 + (r * 5 + c) % 3);
            else if (ch0 == 'C')
                name = "house" + std::to_string(4 + (r * 5 + c) % 3);
            else if (ch0 == '1' || ch0 == 'A') {
                const bool L = at(r, c - 1) == ch0, R = at(r, c + 1) == ch0,
                           U = at(r - 1, c) == ch0, D = at(r + 1, c) == ch0;
                int number = 9;
                if (L + R + U + D != 1)
                    for (const WallShape &s : kWallShapes)
                        if (s.L == L && s.R == R && s.U == U && s.D == D)
                            number = s.number;
                name = (ch0 == '1' ? "wall" : "w") + std::to_string(number);
            }
            if (!name.empty())
                blit(b, p.at(name), 15 * c, 12 * r, true);
        }
    return b;
}

void gauge(Canvas &c, int x, int y, int progress, int max) {
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 40; ++i) // the game draws its gauges green on red
            c.set(x + i, y + j, i < 40 * progress / max ? hex(0x008000) : hex(0xff0000));
}

void text(Canvas &c, Fonts &f, const std::string &s, int px, int x, int y) {
    paintMask(c, textMask(f.bold(px), s), x, y, pal::white);
}

enum class Scene { Level, Question, Help, Start };

Canvas previewScreen(const PictureSet &p, Fonts &f, Scene scene) {
    const bool dark = scene == Scene::Level || scene == Scene::Help;
    Canvas s(800, 600, hex(0x000000));
    blit(s, p.at(dark ? "top2" : "top1"), 0, 0, false);
    Canvas board = previewBoard(p);
    if (scene == Scene::Level) {
        blit(board, p.at("mark1"), 15 * 9, 12 * 16, true);
        blit(board, p.at("mark5"), 15 * 40, 12 * 20, true);
        blit(board, p.at("cloud4"), 520, 150, true);
        blit(board, p.at("cloud3"), 300, 10, true);
    }
    if (scene == Scene::Question || scene == Scene::Start) {
        blit(board, p.at("panelq"), 216, 72, true);
        const Canvas m = textMask(f.bold(19), scene == Scene::Start ? "Click for level 4"
                                                                    : "Save game before quit?");
        paintMask(board, m, 248 + (241 - m.w) / 2, 141 + (29 - m.h) / 2, pal::white);
        if (scene == Scene::Question) {
            blit(board, p.at("buttyes"), 263, 199, true);
            blit(board, p.at("buttno"), 375, 199, true);
        }
    }
    if (scene == Scene::Help)
        blit(board, p.at("Imagehelp"), 1, 0, true);
    blit(s, board, 25, 140, false);
    blit(s, crop(p.at(dark ? "left2" : "left1"), 0, 0, 25, 365), 0, 140, false);
    blit(s, crop(p.at(dark ? "right2" : "right1"), 0, 0, 25, 365), 775, 140, false);
    blit(s, crop(p.at(dark ? "bottom2" : "bottom1"), 0, 1, 800, 95), 0, 505, false);
    blit(s, p.at("Imagecredits"), 257, 506, true);
    // the top bar's buttons
    const bool playing = scene != Scene::Start;
    blit(s, p.at("buttnew"), 565, 8, true);
    blit(s, p.at("buttload"), 664, 32, true);
    blit(s, p.at("buttsave"), 586, 71, true);
    blit(s, p.at("buttquit"), 685, 96, true);
    blit(s, p.at("Imagehus1"), 38, 32, true);
    blit(s, p.at(scene == Scene::Level ? "Imagevagg2" : "Imagevagg1"), 15, 96, true);
    blit(s, p.at(scene == Scene::Question ? "ImageIndustri2" : "Imageindustri1"), 114, 71, true);
    blit(s, p.at("Imagegrund1"), 137, 8, true);
    if (!playing)
        for (auto [x, y] : {std::pair{586, 71}, {137, 8}, {38, 32}, {114, 71}, {15, 96}})
            blit(s, p.at("imagegrey"), x, y, true);
    blit(s, p.at("Imagelogo"), 280, 32, true);
    gauge(s, 144, 111, 2, 20);
    gauge(s, 68, 72, 9, 40);
    blit(s, p.at("Imagefrage"), 757, 2, true);
    text(s, f, "Level 3", 16, 5, 2);
    return s;
}

} // namespace

int main(int argc, char **argv) {
    std::string out, fontDir = "/usr/share/fonts/truetype/dejavu", preview;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--fonts" && i + 1 < argc)
            fontDir = argv[++i];
        else if (a == "--preview" && i + 1 < argc)
            preview = argv[++i];
        else if (out.empty() && a[0] != '-')
            out = a;
        else {
            std::fprintf(stderr, "usage: make_assets OUT_DIR [--fonts DIR] [--preview DIR]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: make_assets OUT_DIR [--fonts DIR] [--preview DIR]\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "make_assets: %s\n", TTF_GetError());
        return 1;
    }
    int rc = 0;
    try {
        Fonts fonts(fontDir);
        const PictureSet pictures = drawAll(fonts);
        for (const auto &[name, picture] : pictures)
            savePng(picture, out + "/" + name + ".png");
        std::printf("make_assets: wrote %zu pictures to %s\n", pictures.size(), out.c_str());
        if (!preview.empty()) {
            savePng(previewScreen(pictures, fonts, Scene::Level), preview + "/preview-level.png");
            savePng(previewScreen(pictures, fonts, Scene::Question),
                    preview + "/preview-question.png");
            savePng(previewScreen(pictures, fonts, Scene::Help), preview + "/preview-help.png");
            savePng(previewScreen(pictures, fonts, Scene::Start), preview + "/preview-start.png");
            savePng(previewBoard(pictures), preview + "/preview-board.png");
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_assets: %s\n", e.what());
        rc = 1;
    }
    TTF_Quit();
    return rc;
}
