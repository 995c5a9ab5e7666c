// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv {

namespace {
int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// a and b mixed, `t` / 256 of b; each 8-bit channel on its own, two at a time.
uint32_t mix(uint32_t a, uint32_t b, uint32_t t) {
    const uint32_t s = 256 - t;
    const uint32_t rb = (((a & 0x00FF00FFu) * s + (b & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * s + ((b >> 8) & 0x00FF00FFu) * t) & 0xFF00FF00u;
    return rb | ag;
}
} // namespace

Rect intersect(const Rect &a, const Rect &b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect unite(const Rect &a, const Rect &b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

int displayScale(int width, int height) {
    return std::max(1, std::min(width / kGameWidth, height / kGameHeight));
}

Rect gameView(int width, int height, ScaleMode mode) {
    int w = 0, h = 0;
    if (mode == ScaleMode::Integer) {
        const int s = displayScale(width, height);
        w = kGameWidth * s;
        h = kGameHeight * s;
    } else if (static_cast<int64_t>(width) * kGameHeight <=
               static_cast<int64_t>(height) * kGameWidth) {
        w = std::max(1, width); // the width decides; rounded to the nearest row
        h = std::max(1, static_cast<int>((static_cast<int64_t>(w) * kGameHeight * 2 + kGameWidth) /
                                         (2 * kGameWidth)));
    } else {
        h = std::max(1, height);
        w = std::max(1, static_cast<int>((static_cast<int64_t>(h) * kGameWidth * 2 + kGameHeight) /
                                         (2 * kGameHeight)));
    }
    return Rect{static_cast<int>(floorDiv(width - w, 2)), static_cast<int>(floorDiv(height - h, 2)),
                w, h};
}

void windowToGame(const Rect &view, int wx, int wy, int &gx, int &gy) {
    gx = static_cast<int>(
        floorDiv((2 * static_cast<int64_t>(wx - view.x) + 1) * kGameWidth, 2 * int64_t{view.w}));
    gy = static_cast<int>(
        floorDiv((2 * static_cast<int64_t>(wy - view.y) + 1) * kGameHeight, 2 * int64_t{view.h}));
}

Rect gameToWindow(const Rect &view, const Rect &game) {
    if (game.empty() || view.empty())
        return {};
    const int64_t x0 = floorDiv(int64_t{game.x} * view.w, kGameWidth);
    const int64_t x1 = ceilDiv(int64_t{game.x + game.w} * view.w, kGameWidth);
    const int64_t y0 = floorDiv(int64_t{game.y} * view.h, kGameHeight);
    const int64_t y1 = ceilDiv(int64_t{game.y + game.h} * view.h, kGameHeight);
    const Rect r{view.x + static_cast<int>(x0), view.y + static_cast<int>(y0),
                 static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    return intersect(r, view);
}

std::vector<FrameScaler::Tap> FrameScaler::taps(int n, int d) {
    std::vector<Tap> out(static_cast<size_t>(std::max(0, d)));
    for (int i = 0; i < d; ++i) {
        if (d < n) { // shrinking: the source pixel at the centre
            out[i] = Tap{static_cast<int>((int64_t{2 * i + 1} * n) / (2 * int64_t{d})), 0};
            continue;
        }
        // In units of 1 / d source pixel, destination pixel i covers [i n, (i + 1) n) and
        // source pixel t covers [t d, (t + 1) d); the pixel is at most one source pixel wide.
        const int64_t start = int64_t{i} * n, end = start + n;
        const int64_t first = start / d, edge = (first + 1) * d;
        const uint32_t next =
            end > edge ? static_cast<uint32_t>(((end - edge) * 256 + n / 2) / n) : 0;
        out[i] = Tap{static_cast<int>(first), next};
    }
    return out;
}

FrameScaler::FrameScaler(int sw, int sh, int dw, int dh)
    : sw_(sw), sh_(sh), cols_(taps(sw, dw)), rows_(taps(sh, dh)) {
    // The columns that may read their source pixel and the next one as one pair: all but those
    // of the last source pixel.
    while (pairedCols_ < static_cast<int>(cols_.size()) && cols_[pairedCols_].first + 1 < sw)
        ++pairedCols_;
}

// The fast paths below give exactly what mix() gives: each channel (a (256 - t) + b t) >> 8,
// worked out in 16-bit lanes (at most 255 x 256, so nothing carries over).
void FrameScaler::scaleRow(const uint32_t *srcRow, int x0, int w, uint32_t *out) const {
    if (static_cast<int>(cols_.size()) == sw_) { // one destination column a source column
        std::memcpy(out, srcRow + x0, sizeof(uint32_t) * static_cast<size_t>(w));
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    // Two destination pixels at a time, each from its pair of source pixels read as one
    // 64-bit word and weighted (256 - t, t) in one multiply.
    const __m128i zero = _mm_setzero_si128();
    const auto one = [&](const Tap &t) {
        const __m128i ab = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(srcRow + t.first)), zero);
        const __m128i weights = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - t.next)),
                                                   _mm_set1_epi16(static_cast<short>(t.next)));
        const __m128i product = _mm_mullo_epi16(ab, weights);
        return _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_si128(product, 8)), 8);
    };
    const int paired = std::clamp(pairedCols_ - x0, 0, w);
    for (; i + 2 <= paired; i += 2) {
        const __m128i two = _mm_unpacklo_epi64(one(cols_[x0 + i]), one(cols_[x0 + i + 1]));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(two, two));
    }
#endif
    for (; i < w; ++i) {
        const Tap &t = cols_[x0 + i];
        out[i] = t.next ? mix(srcRow[t.first], srcRow[t.first + 1], t.next) : srcRow[t.first];
    }
}

void FrameScaler::mixRows(const uint32_t *upper, const uint32_t *lower, uint32_t t, int w,
                          uint32_t *out) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, the same weights for all.
    const __m128i zero = _mm_setzero_si128();
    const __m128i su = _mm_set1_epi16(static_cast<short>(256 - t));
    const __m128i sl = _mm_set1_epi16(static_cast<short>(t));
    const auto half = [&](__m128i u, __m128i l) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(u, su), _mm_mullo_epi16(l, sl)), 8);
    };
    for (; i + 4 <= w; i += 4) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i *>(upper + i));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lower + i));
        const __m128i lo = half(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(l, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(l, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < w; ++i)
        out[i] = mix(upper[i], lower[i], t);
}

void FrameScaler::scale(const uint32_t *src, int srcPitch, Rect part, uint32_t *out, int outPitch) {
    const Rect asked = part;
    part = intersect(part, Rect{0, 0, destWidth(), destHeight()});
    if (part.empty() || sw_ <= 0 || sh_ <= 0)
        return;
    out += static_cast<ptrdiff_t>(part.y - asked.y) * outPitch + (part.x - asked.x);
    upper_.resize(part.w);
    lower_.resize(part.w);
    // Each source row is scaled across once and kept while the rows below still need it.
    int upperRow = -1, lowerRow = -1;
    const auto across = [&](int r, std::vector<uint32_t> &buf, int &tag) {
        if (tag != r)
            scaleRow(src + static_cast<ptrdiff_t>(r) * srcPitch, part.x, part.w, buf.data());
        tag = r;
    };
    for (int y = part.y; y < part.y + part.h; ++y) {
        const Tap &t = rows_[y];
        if (lowerRow == t.first) { // moved down one source row: the lower one becomes the upper
            std::swap(upper_, lower_);
            std::swap(upperRow, lowerRow);
        }
        across(t.first, upper_, upperRow);
        uint32_t *row = out + static_cast<ptrdiff_t>(y - part.y) * outPitch;
        if (!t.next) {
            std::memcpy(row, upper_.data(), sizeof(uint32_t) * part.w);
            continue;
        }
        across(t.first + 1, lower_, lowerRow);
        mixRows(upper_.data(), lower_.data(), t.next, part.w, row);
    }
}

uint32_t FrameScaler::tablePixel(const uint32_t *src, int srcPitch, int x, int y) const {
    const Tap &tx = cols_[x], &ty = rows_[y];
    const auto across = [&](int row) {
        const uint32_t *p = src + static_cast<ptrdiff_t>(row) * srcPitch;
        return tx.next ? mix(p[tx.first], p[tx.first + 1], tx.next) : p[tx.first];
    };
    return ty.next ? mix(across(ty.first), across(ty.first + 1), ty.next) : across(ty.first);
}

uint32_t FrameScaler::referencePixel(const uint32_t *src, int srcPitch, int sw, int sh, int dw,
                                     int dh, int x, int y) {
    // The source pixels and their shares of the destination pixel's width (or height).
    struct Share {
        int at[2];
        double part[2];
    };
    const auto shares = [](int n, int d, int i) {
        if (d < n) {
            const int c = static_cast<int>(std::floor((i + 0.5) * n / d));
            return Share{{c, c}, {1.0, 0.0}};
        }
        const double start = static_cast<double>(i) * n / d,
                     end = static_cast<double>(i + 1) * n / d;
        const int first = static_cast<int>(std::floor(start));
        const double inFirst = std::min(end, first + 1.0) - start;
        const double width = end - start;
        return Share{{first, std::min(first + 1, n - 1)}, {inFirst / width, 1.0 - inFirst / width}};
    };
    const Share sx = shares(sw, dw, x), sy = shares(sh, dh, y);
    uint32_t out = 0;
    for (int channel = 0; channel < 32; channel += 8) {
        double sum = 0;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const uint32_t p = src[static_cast<ptrdiff_t>(sy.at[j]) * srcPitch + sx.at[i]];
                sum += sx.part[i] * sy.part[j] * static_cast<double>((p >> channel) & 0xFF);
            }
        out |= static_cast<uint32_t>(std::clamp(std::lround(sum), 0L, 255L)) << channel;
    }
    return out;
}

} // namespace kv
