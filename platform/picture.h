// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Immutable RGBA pixel pictures. Copying a picture from one image to another shares it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kv {

// Each pixel is 0xRRGGBBAA, row-major, top row first.
class Picture {
  public:
    int width = 0;
    int height = 0;
    std::string name;

    // A picture of the given pixels (a short vector reads as 0 beyond its end).
    Picture(int w, int h, std::vector<uint32_t> pixels, std::string name = {});
    // A picture kept run-length coded in `wordCount` words at `code`, which must outlive the
    // picture: a word n below kLiteral is a run, n pixels of the colour in the next word; a
    // word kLiteral + n is followed by n pixels of their own (a stretch where no two
    // neighbours match, which a run of one each would code in twice the words). Nothing is decoded
    // until the pixels are asked for, so a picture that is never drawn or read costs no pixel
    // memory and no time.
    Picture(int w, int h, const uint32_t *code, size_t wordCount, std::string name = {});
    static constexpr uint32_t kLiteral = 0x80000000u;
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
    // to the picture), left to right: n pixels from column x, their own ones at `pixels`, or n
    // of `colour` where `pixels` is null. Starts at the row from an index of where each row
    // begins, made on the first call; decodes nothing.
    template <class Span> void forEachInRow(int y, int x0, int x1, Span span) const;

  private:
    // Calls run(count, colour) for each run and literal(pixels, count) for each stretch of
    // pixels of their own, in pixel order, covering exactly width x height pixels (runs beyond
    // the end are cut, a short tail is 0, and a stretch that claims more words than there are
    // ends with them).
    template <class Run, class Literal> void forEachRun(Run run, Literal literal) const;

    const uint32_t *code_ = nullptr;
    size_t words_ = 0;
    // Where a row's first pixel lies in the code: the head word of its stretch, and how many
    // pixels of the stretch come before it. A row past the coded pixels starts at words_.
    struct RowStart {
        size_t head = 0;
        size_t into = 0;
    };
    const std::vector<RowStart> &rowStarts() const;
    mutable std::once_flag rowsOnce_;
    mutable std::vector<RowStart> rows_;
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

template <class Run, class Literal> void Picture::forEachRun(Run run, Literal literal) const {
    const size_t total =
        width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    size_t at = 0;
    if (code_) {
        for (size_t i = 0; i + 1 < words_ && at < total;) {
            const uint32_t head = code_[i++];
            if (head < kLiteral) {
                const size_t count = std::min<size_t>(head, total - at);
                run(count, code_[i++]);
                at += count;
                continue;
            }
            const size_t n = std::min<size_t>({head - kLiteral, total - at, words_ - i});
            literal(code_ + i, n);
            i += n;
            at += n;
        }
    } else {
        const size_t n = std::min(total, pixels_.size());
        literal(pixels_.data(), n);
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
    forEachRun(
        [&](size_t count, uint32_t colour) {
            const uint32_t c = convert(colour);
            put(count, [c](uint32_t *to, size_t n) { std::fill_n(to, n, c); });
        },
        [&](const uint32_t *pixels, size_t count) {
            put(count, [&](uint32_t *to, size_t n) {
                std::transform(pixels, pixels + n, to, convert);
                pixels += n;
            });
        });
}

template <class Span> void Picture::forEachInRow(int y, int x0, int x1, Span span) const {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (y < 0 || y >= height || x0 >= x1)
        return;
    if (!code_) {
        span(x0, x1 - x0, pixels_.data() + static_cast<size_t>(y) * width + x0, uint32_t{0});
        return;
    }
    const RowStart start = rowStarts()[static_cast<size_t>(y)];
    size_t i = start.head, into = start.into;
    int x = 0; // the column the stretch at i (less `into` of its pixels) starts at
    while (x < x1 && i + 1 < words_) {
        const uint32_t head = code_[i];
        const uint32_t *own = nullptr;
        uint32_t colour = 0;
        size_t count = 0, next = 0;
        if (head < kLiteral) {
            count = head;
            colour = code_[i + 1];
            next = i + 2;
        } else {
            count = std::min<size_t>(head - kLiteral, words_ - (i + 1));
            own = code_ + i + 1;
            next = i + 1 + count;
        }
        count -= into;
        if (own)
            own += into;
        into = 0;
        i = next;
        const int from = std::max(x, x0);
        const int to = static_cast<int>(std::min<size_t>(static_cast<size_t>(x) + count, x1));
        if (from < to)
            span(from, to - from, own ? own + (from - x) : nullptr, colour);
        x = static_cast<int>(std::min<size_t>(static_cast<size_t>(x) + count, x1));
    }
    if (std::max(x, x0) < x1) // past the coded pixels: 0
        span(std::max(x, x0), x1 - std::max(x, x0), nullptr, uint32_t{0});
}

} // namespace kv
