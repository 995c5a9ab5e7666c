// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/png_pictures.h"

#include "platform/assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <vector>

namespace kv {

// Decodes PNG bytes through an SDL surface of any layout into one fixed layout, then into a
// tightly packed vector; usePngPictures registers this function as the picture decoder.
DecodedPicture decodePng(const uint8_t *png, size_t size) {
    if (size > size_t{INT32_MAX})
        throw std::runtime_error("too large");
    // The 1 has SDL_image close the stream, also on failure; the stream reads the caller's bytes
    // in place.
    SDL_Surface *raw = IMG_LoadTyped_RW(SDL_RWFromConstMem(png, static_cast<int>(size)), 1, "PNG");
    if (!raw)
        throw std::runtime_error(IMG_GetError());
    // RGBA8888 is 0xRRGGBBAA in a 32-bit word, as a Picture holds its pixels.
    SDL_Surface *s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA8888, 0);
    // The conversion made a new surface, so this one goes before the check and a failure does not
    // leak it.
    SDL_FreeSurface(raw);
    if (!s)
        throw std::runtime_error(SDL_GetError());
    DecodedPicture d{s->w, s->h, {}};
    std::vector<uint32_t> &pixels = d.pixels;
    pixels.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        // Pitch counts bytes and may include padding: at width 3 and pitch 16, row 2 starts at
        // byte 32 here but at element 6 in the vector.
        const auto *row = reinterpret_cast<const uint32_t *>(
            static_cast<const uint8_t *>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        std::copy(row, row + s->w, pixels.begin() + static_cast<ptrdiff_t>(y) * s->w);
    }
    SDL_FreeSurface(s);
    return d;
}

void usePngPictures() {
    setPictureDecoder(decodePng);
}

} // namespace kv
