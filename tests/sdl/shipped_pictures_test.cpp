// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture the game carries reads back, by every path the game reads it, pixel for pixel
// as its PNG under assets/ (read by SDL_image): what the coding at build time and the decoding
// at run time do between them loses nothing.
#include "platform/assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kv {
namespace {

struct Png {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBBAA, as a Picture's
};

Png readPng(const std::filesystem::path &file) {
    Png png;
    SDL_Surface *raw = IMG_Load(file.string().c_str());
    if (!raw)
        return png;
    SDL_Surface *s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(raw);
    if (!s)
        return png;
    png.w = s->w;
    png.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto *row = reinterpret_cast<const uint32_t *>(
            static_cast<const uint8_t *>(s->pixels) + y * s->pitch);
        png.pixels.insert(png.pixels.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return png;
}

TEST(ShippedPictures, ReadBackAsTheirPngsByEveryPath) {
    const std::filesystem::path dir = std::filesystem::path(KELVARN_SOURCE_DIR) / "assets";
    std::vector<std::string> pngs;
    for (const auto &f : std::filesystem::directory_iterator(dir))
        if (f.path().extension() == ".png")
            pngs.push_back(f.path().stem().string());
    std::sort(pngs.begin(), pngs.end());
    std::vector<std::string> names = AssetNames();
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, pngs) << "every PNG is embedded, and nothing else";

    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const Png png = readPng(dir / (name + ".png"));
        ASSERT_GT(png.w, 0) << IMG_GetError();
        const PictureRef p = AssetPicture(name);
        ASSERT_EQ(p->width, png.w);
        ASSERT_EQ(p->height, png.h);
        const auto want = [&](int x, int y) {
            return png.pixels[static_cast<size_t>(y) * static_cast<size_t>(png.w) +
                              static_cast<size_t>(x)];
        };

        // Row by row from the code, as the renderer draws, through its spans and straight into
        // a row: each row whole, and a middle part that starts inside a stretch.
        for (int y = 0; y < png.h; ++y)
            for (const auto &[x0, x1] : {std::pair{0, png.w}, std::pair{png.w / 3, png.w - 1}}) {
                std::vector<uint32_t> row;
                p->forEachInRow(y, x0, x1, [&](int, int n, const uint32_t *own, uint32_t colour) {
                    for (int i = 0; i < n; ++i)
                        row.push_back(own ? own[i] : colour);
                });
                std::vector<uint32_t> expected;
                for (int x = x0; x < x1; ++x)
                    expected.push_back(want(x, y));
                ASSERT_EQ(row, expected) << "row " << y << " from " << x0 << " to " << x1;
                std::vector<uint32_t> written(static_cast<size_t>(x1 - x0));
                p->writeRow(y, x0, x1, written.data(), [](uint32_t c) { return c; });
                ASSERT_EQ(written, expected) << "row " << y << " from " << x0 << " to " << x1;
            }

        // Written whole, as the window's icon is.
        std::vector<uint32_t> written(png.pixels.size());
        p->write(written.data(), png.w, [](uint32_t c) { return c; });
        ASSERT_EQ(written, png.pixels);

        // Decoded whole, as small pictures and single pixels are read.
        ASSERT_EQ(p->pixels(), png.pixels);
        EXPECT_EQ(p->lowerLeft(), want(0, png.h - 1));
        EXPECT_EQ(p->opaque(), std::all_of(png.pixels.begin(), png.pixels.end(),
                                           [](uint32_t c) { return (c & 255) == 255; }));
    }
}

} // namespace
} // namespace kv
