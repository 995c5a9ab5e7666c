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

// Turns a PNG file's bytes into a picture; throws std::runtime_error when it cannot.
using PictureDecoder =
    std::function<PictureRef(const uint8_t *png, size_t size, const std::string &name)>;
void setPictureDecoder(PictureDecoder decode);

// The picture named `name` (the file name without ".png"), decoded once and kept. A missing
// picture, or one that cannot be decoded, gives a magenta placeholder of w x h, so that it
// shows plainly on screen (a picture that fails to decode is also named once on stderr).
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
