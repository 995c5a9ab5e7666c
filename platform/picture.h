// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Immutable RGBA pixel pictures. Copying a picture from one image to another shares it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    // A picture whose pixels `make` gives on their first use (decoding a file, say), so that a
    // picture never drawn or read costs neither the time nor the memory. Its pixels are cut or
    // padded with 0 to w x h.
    Picture(int w, int h, std::function<std::vector<uint32_t>()> make, std::string name = {});
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    const std::vector<uint32_t> &pixels() const {
        made();
        return pixels_;
    }
    uint32_t at(int x, int y) const { return pixels()[index(x, y)]; }
    // The transparent colour of a picture drawn transparent: its lower-left pixel.
    uint32_t lowerLeft() const {
        made();
        return lowerLeft_;
    }

    // Writes every pixel, converted by `convert` (uint32_t -> uint32_t), into `dst` of
    // `pitch` pixels a row.
    template <class Convert> void write(uint32_t *dst, int pitch, Convert convert) const {
        for (int y = 0; y < height; ++y)
            writeRow(y, 0, width, dst + static_cast<ptrdiff_t>(y) * pitch, convert);
    }

    // Calls span(x, n, pixels, colour) once for row y from column x0 up to x1 (cut to the
    // picture): n pixels from column x, their own ones at `pixels`.
    template <class Span> void forEachInRow(int y, int x0, int x1, Span span) const {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width);
        if (y < 0 || y >= height || x0 >= x1)
            return;
        made();
        span(x0, x1 - x0, pixels_.data() + index(x0, y), uint32_t{0});
    }

    // Whether every pixel is opaque (alpha 255), learnt once.
    bool opaque() const;
    // Writes row y from column x0 up to x1 (cut to the picture), converted by `convert`, to
    // dst, which receives column max(x0, 0).
    template <class Convert>
    void writeRow(int y, int x0, int x1, uint32_t *dst, Convert convert) const {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width);
        if (y < 0 || y >= height || x0 >= x1)
            return;
        made();
        const uint32_t *from = pixels_.data() + index(0, y);
        std::transform(from + x0, from + x1, dst, convert);
    }

  private:
    // Where pixel (x, y), both within the picture, lies in the pixels.
    size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    }
    // Makes the pixels if they are still to be made.
    void made() const {
        if (make_)
            std::call_once(madeOnce_, [this] { setPixels(make_()); });
    }
    void setPixels(std::vector<uint32_t> pixels) const;

    std::function<std::vector<uint32_t>()> make_;
    mutable std::once_flag madeOnce_;
    mutable std::vector<uint32_t> pixels_;
    mutable uint32_t lowerLeft_ = 0;
    mutable std::once_flag opaqueOnce_;
    mutable bool opaque_ = false;
};

using PictureRef = std::shared_ptr<const Picture>;

inline constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}

PictureRef makeSolidPicture(int w, int h, uint32_t colour, std::string name = {});

} // namespace kv
