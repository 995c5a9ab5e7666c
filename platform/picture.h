#pragma once
// Immutable RGBA pixel pictures. Copying a picture from one image to another shares it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

struct Picture {
    int width = 0;
    int height = 0;
    // Row-major, top row first; each pixel is 0xRRGGBBAA.
    std::vector<uint32_t> pixels;
    std::string name;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The transparent colour of a picture drawn transparent: its lower-left pixel.
    uint32_t lowerLeft() const { return height > 0 && width > 0 ? at(0, height - 1) : 0; }
};

using PictureRef = std::shared_ptr<const Picture>;

inline constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}

PictureRef makeSolidPicture(int w, int h, uint32_t colour, std::string name = {});

} // namespace kv
