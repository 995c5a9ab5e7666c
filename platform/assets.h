// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's pictures: assets/*.png, carried in the executable as the PNG files' own bytes (a
// generated array) and decoded on first use by the decoder the program sets (the SDL backend's,
// platform/sdl/png_pictures.h).
#include "platform/picture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// A PNG file's pixels, 0xRRGGBBAA, row-major.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
// Turns a PNG file's bytes into its pixels; throws std::runtime_error when it cannot.
using PictureDecoder = std::function<DecodedPicture(const uint8_t *png, size_t size)>;
void setPictureDecoder(PictureDecoder decode);

// The size a PNG file's header gives, read without decoding anything; false when the bytes do
// not begin as a PNG file does.
bool PngSize(const uint8_t *png, size_t size, int &width, int &height);

// The picture named `name` (the file name without ".png"), kept once asked for; its pixels are
// decoded on their first use. A missing picture gives a magenta placeholder of w x h, so that
// it shows plainly on screen; so does one that cannot be decoded, which is also named once on
// stderr.
PictureRef AssetPicture(std::string_view name, int w = 15, int h = 15);
bool AssetExists(std::string_view name);
std::vector<std::string> AssetNames();

// The PNG bytes of an embedded picture; empty when there is none of that name.
struct PngBytes {
    const uint8_t *data = nullptr;
    size_t size = 0;
};
PngBytes AssetPng(std::string_view name);

} // namespace kv
