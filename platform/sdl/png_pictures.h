// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG files decoded by SDL2_image into the game's pictures.
#include "platform/assets.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kv {

// The pixels a PNG file's bytes hold; throws std::runtime_error with SDL's reason when they hold
// none.
DecodedPicture decodePng(const uint8_t *png, size_t size);
// Makes decodePng the decoder of the game's own pictures (platform/assets.h).
void usePngPictures();

} // namespace kv
