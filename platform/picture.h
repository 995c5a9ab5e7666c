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
    // neighbours match, which a run of one each would code in twice the words). Nothing is decoded until the pixels are asked for, so a picture
    // that is never drawn or read costs no pixel memory and no time.
    Picture(int w, int h, const uint32_t* code, size_t wordCount, std::string name = {});
    static constexpr uint32_t kLiteral = 0x80000000u;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Every pixel, decoded on the first call and kept.
    const std::vector<uint32_t>& pixels() const;
    uint32_t at(int x, int y) const { return pixels()[static_cast<size_t>(y) * width + x]; }
    // The transparent colour of a picture drawn transparent: its lower-left pixel.
    uint32_t lowerLeft() const;

    // Writes every pixel, converted by `convert` (uint32_t -> uint32_t), into `dst` of
    // `pitch` pixels a row, whole runs at a time and without decoding the picture first.
    template <class Convert>
    void write(uint32_t* dst, int pitch, Convert convert) const;

private:
    // Calls run(count, colour) for each run and literal(pixels, count) for each stretch of
    // pixels of their own, in pixel order, covering exactly width x height pixels (runs beyond
    // the end are cut, a short tail is 0, and a stretch that claims more words than there are
    // ends with them).
    template <class Run, class Literal>
    void forEachRun(Run run, Literal literal) const;

    const uint32_t* code_ = nullptr;
    size_t words_ = 0;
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

template <class Run, class Literal>
void Picture::forEachRun(Run run, Literal literal) const {
    const size_t total = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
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
    if (at < total) run(total - at, uint32_t{0});
}

template <class Convert>
void Picture::write(uint32_t* dst, int pitch, Convert convert) const {
    int x = 0;
    uint32_t* row = dst;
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
            put(count, [c](uint32_t* to, size_t n) { std::fill_n(to, n, c); });
        },
        [&](const uint32_t* pixels, size_t count) {
            put(count, [&](uint32_t* to, size_t n) {
                std::transform(pixels, pixels + n, to, convert);
                pixels += n;
            });
        });
}

} // namespace kv
