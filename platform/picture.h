// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Immutable RGBA pixel pictures. Copying a picture from one image to another shares it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace kv {

// A picture's pixels run-length coded over a palette, as the game keeps its own pictures in the
// executable: a seventh of the bytes of their plain pixels in all, and what is never drawn is
// never read.
//
// Each pixel is an index into `palette` (colours 0xRRGGBBAA; an index past its end reads as 0).
// An index takes one unit of the code: one byte where the palette has at most 256 colours, two
// bytes, low byte first, where it has more. The code is a sequence of stretches, each a head
// and then units: the head is a number h spread over units, low bits first, the unit's top bit
// set where another unit of the head follows; h / 2 is the stretch's count of pixels. An even h
// is a run, that many pixels of the index in the one unit after the head; an odd h is a literal
// stretch, that many units after the head, one index a pixel.
struct PictureCode {
    const uint32_t *palette = nullptr;
    size_t colours = 0;
    const uint8_t *bytes = nullptr;
    size_t size = 0;
};

// Each pixel is 0xRRGGBBAA, row-major, top row first.
class Picture {
  public:
    int width = 0;
    int height = 0;
    std::string name;

    // A picture of the given pixels (a short vector reads as 0 beyond its end).
    Picture(int w, int h, std::vector<uint32_t> pixels, std::string name = {});
    // A picture kept coded in `code`, whose palette and bytes must outlive it. Nothing is
    // decoded until the pixels are asked for, so a picture that is never drawn or read costs
    // no pixel memory and no time. A code that runs past the picture is cut; one that ends
    // early (a head or a run cut short, a stretch with fewer units than its count) leaves the
    // rest of the pixels 0.
    Picture(int w, int h, PictureCode code, std::string name = {});
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    // Every pixel, decoded on the first call and kept.
    const std::vector<uint32_t> &pixels() const;
    uint32_t at(int x, int y) const { return pixels()[static_cast<size_t>(y) * width + x]; }
    // The transparent colour of a picture drawn transparent: its lower-left pixel.
    uint32_t lowerLeft() const;

    // Writes every pixel, converted by `convert` (uint32_t -> uint32_t), into `dst` of
    // `pitch` pixels a row, whole runs at a time and without decoding the picture first.
    template <class Convert> void write(uint32_t *dst, int pitch, Convert convert) const;

    // Calls span(x, n, pixels, colour) for the stretches of row y from column x0 up to x1 (cut
    // to the picture), left to right and without gaps: n pixels from column x, their own ones
    // at `pixels` (valid during the call), or n of `colour` where `pixels` is null. Starts at
    // the row from an index of where each row begins, made on the first call; decodes only
    // the row's own pixels, a few dozen at a time.
    template <class Span> void forEachInRow(int y, int x0, int x1, Span span) const;

    // Whether every pixel is opaque (alpha 255), learnt once by walking the code.
    bool opaque() const;
    // Writes row y from column x0 up to x1 (cut to the picture), converted by `convert`, to
    // dst, which receives column max(x0, 0): the same pixels as forEachInRow, decoded straight
    // where they go.
    template <class Convert>
    void writeRow(int y, int x0, int x1, uint32_t *dst, Convert convert) const;

  private:
    // One stretch of the code, read from its head.
    struct Stretch {
        size_t count = 0; // pixels, as many as the code holds
        bool literal = false;
        uint32_t colour = 0; // a run's
        size_t own = 0;      // a literal stretch's first index, in bytes
        size_t next = 0;     // the head after it
    };
    // The stretch whose head lies at byte i, in a code of U bytes a unit; false where the code
    // has ended.
    template <size_t U> bool stretchAt(size_t i, Stretch &s) const;
    template <size_t U> uint32_t unitAt(size_t i) const {
        if constexpr (U == 1)
            return code_.bytes[i];
        else
            return uint32_t{code_.bytes[i]} | uint32_t{code_.bytes[i + 1]} << 8;
    }
    bool wide() const { return code_.colours > 256; }
    uint32_t colourOf(size_t index) const {
        return index < code_.colours ? code_.palette[index] : 0;
    }
    // Converts the n indices at byte `own` of the code into colours at `to`; `Checked` false
    // where every index is known to lie in the palette.
    template <size_t U, class Convert, bool Checked = true>
    void colours(size_t own, size_t n, uint32_t *to, Convert convert) const {
        for (size_t k = 0; k < n; ++k) {
            const size_t index = unitAt<U>(own + k * U);
            to[k] = convert(Checked ? colourOf(index) : code_.palette[index]);
        }
    }
    // Calls run(x, n, colour) and literal(x, n, own) for the stretches of row y between x0 and
    // x1 (both within the picture), `own` the byte where the index of column x lies, then
    // run(x, n, 0) for what lies past the coded pixels.
    template <size_t U, class Run, class Literal>
    void rowOf(int y, int x0, int x1, Run run, Literal literal) const;

    // Calls run(count, colour) for each run and literal(own, count) for each literal stretch,
    // in pixel order, covering exactly width x height pixels (cut at the end, a short tail
    // given as a run of 0).
    template <class Run, class Literal> void forEachStretch(Run run, Literal literal) const;

    bool coded_ = false;
    PictureCode code_;
    // Where a row's first pixel lies in the code: the head of its stretch, and how many pixels
    // of the stretch come before it. A row past the coded pixels starts at the code's end.
    struct RowStart {
        size_t head = 0;
        size_t into = 0;
    };
    const std::vector<RowStart> &rowStarts() const;
    mutable std::once_flag rowsOnce_;
    mutable std::vector<RowStart> rows_;
    mutable std::once_flag opaqueOnce_;
    mutable bool opaque_ = false;
    mutable std::once_flag cornerOnce_;
    mutable uint32_t lowerLeft_ = 0;
    mutable std::once_flag decodeOnce_;
    mutable std::vector<uint32_t> pixels_;
};

using PictureRef = std::shared_ptr<const Picture>;

inline constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}

PictureRef makeSolidPicture(int w, int h, uint32_t colour, std::string name = {});

template <size_t U> bool Picture::stretchAt(size_t i, Stretch &s) const {
    constexpr unsigned kBits = U * 8 - 1; // of the head's number in each unit
    if (i > code_.size || code_.size - i < U)
        return false;
    uint32_t u = unitAt<U>(i);
    if (!(u >> kBits) && code_.size - i >= 2 * U) { // most heads: one unit, and a unit after it
        s.count = u >> 1;
        s.literal = (u & 1) != 0;
        if (s.literal) {
            s.own = i + U;
            s.count = std::min(s.count, (code_.size - s.own) / U);
            s.next = s.own + s.count * U;
        } else {
            s.colour = colourOf(unitAt<U>(i + U));
            s.next = i + 2 * U;
        }
        return true;
    }
    i += U;
    uint64_t head = u & ((1u << kBits) - 1);
    for (unsigned shift = kBits; u >> kBits; shift += kBits) { // a head of more units
        if (code_.size - i < U)
            return false;
        u = unitAt<U>(i);
        i += U;
        if (shift < 64)
            head |= uint64_t{u & ((1u << kBits) - 1)} << shift;
    }
    s.count = static_cast<size_t>(head >> 1);
    s.literal = (head & 1) != 0;
    if (s.literal) {
        s.own = i;
        s.count = std::min(s.count, (code_.size - i) / U);
        s.next = i + s.count * U;
        return true;
    }
    if (code_.size - i < U)
        return false;
    s.colour = colourOf(unitAt<U>(i));
    s.next = i + U;
    return true;
}

template <class Run, class Literal> void Picture::forEachStretch(Run run, Literal literal) const {
    const size_t total =
        width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    size_t at = 0;
    const auto walk = [&](auto unit) {
        Stretch s;
        for (size_t i = 0; at < total && stretchAt<decltype(unit)::value>(i, s); i = s.next) {
            const size_t n = std::min(s.count, total - at);
            if (s.literal)
                literal(s.own, n);
            else
                run(n, s.colour);
            at += n;
        }
    };
    if (coded_ && wide()) {
        walk(std::integral_constant<size_t, 2>{});
    } else if (coded_) {
        walk(std::integral_constant<size_t, 1>{});
    } else {
        const size_t n = std::min(total, pixels_.size());
        literal(size_t{0}, n);
        at = n;
    }
    if (at < total)
        run(total - at, uint32_t{0});
}

template <class Convert> void Picture::write(uint32_t *dst, int pitch, Convert convert) const {
    int x = 0;
    uint32_t *row = dst;
    // Both kinds of stretch are cut at the ends of rows.
    const auto put = [&](size_t count, auto fill) {
        while (count > 0) {
            const size_t n = std::min<size_t>(count, static_cast<size_t>(width - x));
            fill(row + x, n);
            count -= n;
            x += static_cast<int>(n);
            if (x == width) {
                x = 0;
                row += pitch;
            }
        }
    };
    forEachStretch(
        [&](size_t count, uint32_t colour) {
            const uint32_t c = convert(colour);
            put(count, [c](uint32_t *to, size_t n) { std::fill_n(to, n, c); });
        },
        [&](size_t own, size_t count) {
            put(count, [&](uint32_t *to, size_t n) {
                if (coded_ && wide()) {
                    colours<2>(own, n, to, convert);
                    own += n * 2;
                } else if (coded_) {
                    colours<1>(own, n, to, convert);
                    own += n;
                } else {
                    std::transform(pixels_.data() + own, pixels_.data() + own + n, to, convert);
                    own += n;
                }
            });
        });
}

template <class Span> void Picture::forEachInRow(int y, int x0, int x1, Span span) const {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (y < 0 || y >= height || x0 >= x1)
        return;
    if (!coded_) {
        span(x0, x1 - x0, pixels_.data() + static_cast<size_t>(y) * width + x0, uint32_t{0});
        return;
    }
    const auto run = [&](int x, int n, uint32_t colour) {
        span(x, n, static_cast<const uint32_t *>(nullptr), colour);
    };
    const auto literal = [&](int x, int n, size_t own, auto unit) {
        constexpr size_t kChunk = 64; // pixels decoded at a time
        uint32_t decoded[kChunk];
        const auto same = [](uint32_t c) { return c; };
        for (int c = 0; c < n; c += static_cast<int>(kChunk)) {
            const size_t k = std::min<size_t>(kChunk, static_cast<size_t>(n - c));
            colours<decltype(unit)::value>(own + static_cast<size_t>(c) * decltype(unit)::value, k,
                                           decoded, same);
            span(x + c, static_cast<int>(k), static_cast<const uint32_t *>(decoded), uint32_t{0});
        }
    };
    if (wide())
        rowOf<2>(y, x0, x1, run, [&](int x, int n, size_t own) {
            literal(x, n, own, std::integral_constant<size_t, 2>{});
        });
    else
        rowOf<1>(y, x0, x1, run, [&](int x, int n, size_t own) {
            literal(x, n, own, std::integral_constant<size_t, 1>{});
        });
}

template <class Convert>
void Picture::writeRow(int y, int x0, int x1, uint32_t *dst, Convert convert) const {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (y < 0 || y >= height || x0 >= x1)
        return;
    if (!coded_) {
        const uint32_t *from = pixels_.data() + static_cast<size_t>(y) * width;
        std::transform(from + x0, from + x1, dst, convert);
        return;
    }
    const auto run = [&](int x, int n, uint32_t colour) {
        std::fill_n(dst + (x - x0), n, convert(colour));
    };
    const auto literal = [&](auto unit, auto checked) {
        return [&](int x, int n, size_t own) {
            colours<decltype(unit)::value, Convert, decltype(checked)::value>(
                own, static_cast<size_t>(n), dst + (x - x0), convert);
        };
    };
    using One = std::integral_constant<size_t, 1>;
    using Two = std::integral_constant<size_t, 2>;
    // An opaque picture's indices were all found in its palette.
    if (opaque() && wide())
        rowOf<2>(y, x0, x1, run, literal(Two{}, std::false_type{}));
    else if (opaque())
        rowOf<1>(y, x0, x1, run, literal(One{}, std::false_type{}));
    else if (wide())
        rowOf<2>(y, x0, x1, run, literal(Two{}, std::true_type{}));
    else
        rowOf<1>(y, x0, x1, run, literal(One{}, std::true_type{}));
}

template <size_t U, class Run, class Literal>
void Picture::rowOf(int y, int x0, int x1, Run run, Literal literal) const {
    const RowStart start = rowStarts()[static_cast<size_t>(y)];
    size_t into = start.into;
    int x = 0; // the column the stretch, less `into` of its pixels, starts at
    Stretch s;
    for (size_t i = start.head; x < x1 && stretchAt<U>(i, s); i = s.next) {
        const size_t count = s.count - into;
        const int end = x + static_cast<int>(std::min<size_t>(count, static_cast<size_t>(x1 - x)));
        const int from = std::max(x, x0);
        if (from < end && !s.literal)
            run(from, end - from, s.colour);
        else if (from < end)
            literal(from, end - from, s.own + (into + static_cast<size_t>(from - x)) * U);
        into = 0;
        x = end;
    }
    if (std::max(x, x0) < x1) // past the coded pixels: 0
        run(std::max(x, x0), x1 - std::max(x, x0), uint32_t{0});
}

} // namespace kv
