// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded pictures themselves: their transparent colours, how the wall pieces join, how the
// cannon quarters meet and how the water tiles.
#include "platform/assets.h"
#include "platform/sdl/png_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {
namespace {

int channel(uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 255u);
}
int alphaOf(uint32_t p) {
    return channel(p, 0);
}
bool opaque(const Picture &p, int x, int y) {
    return alphaOf(p.at(x, y)) != 0 && p.at(x, y) != p.lowerLeft();
}
int rgbDistance(uint32_t a, uint32_t b) {
    return std::max({std::abs(channel(a, 24) - channel(b, 24)),
                     std::abs(channel(a, 16) - channel(b, 16)),
                     std::abs(channel(a, 8) - channel(b, 8))});
}
double luminance(uint32_t p) {
    return 0.299 * channel(p, 24) + 0.587 * channel(p, 16) + 0.114 * channel(p, 8);
}

PictureRef picture(const std::string &name) {
    EXPECT_TRUE(AssetExists(name)) << name;
    return AssetPicture(name);
}

// A picture is sized from its PNG header and decoded at its first use, once: the sizes agree
// with the decoded pixels, and one that cannot be decoded shows as magenta.
TEST(AssetPictures, SizedFromTheHeaderAndDecodedOnceAtFirstUse) {
    int decodes = 0;
    bool fail = false;
    setPictureDecoder([&](const uint8_t *, size_t) {
        ++decodes;
        if (fail)
            throw std::runtime_error("refused");
        return DecodedPicture{};
    });
    const PictureRef logo = AssetPicture("Imagelogo");
    EXPECT_EQ(decodes, 0); // not decoded until used
    EXPECT_EQ(logo->width, 245);
    EXPECT_EQ(logo->height, 61);
    fail = true;
    EXPECT_EQ(logo->at(10, 10), rgba(255, 0, 255));
    EXPECT_EQ(logo->pixels().size(), 245u * 61u);
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(AssetPicture("Imagelogo"), logo); // kept
    EXPECT_EQ(decodes, 1);
    usePngPictures(); // the program's own decoder again, as the other tests have it

    const PngBytes png = AssetPng("Imagelogo");
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(png.data, png.size, w, h));
    EXPECT_EQ(w, 245);
    EXPECT_EQ(h, 61);
    EXPECT_FALSE(PngSize(png.data, 23, w, h)); // cut inside the header
    std::vector<uint8_t> other(png.data, png.data + 24);
    other[1] = 'Q';
    EXPECT_FALSE(PngSize(other.data(), other.size(), w, h));
    for (const std::string &n : AssetNames()) {
        const PngBytes b = AssetPng(n);
        ASSERT_TRUE(PngSize(b.data, b.size, w, h)) << n;
        const PictureRef p = AssetPicture(n);
        EXPECT_EQ(p->width, w) << n;
        EXPECT_EQ(p->pixels().size(), static_cast<size_t>(w) * static_cast<size_t>(h)) << n;
        EXPECT_NE(p->at(0, 0) | 0xFFu, rgba(255, 0, 255)) << n << " was not decoded";
    }
}

// Every picture the game draws with its lower-left colour left out.
std::vector<std::string> transparentPictures() {
    std::vector<std::string> out;
    for (const std::string &n : AssetNames()) {
        const bool plain = n == "back1" || n == "icon" || n.rfind("top", 0) == 0 ||
                           n.rfind("bottom", 0) == 0 || n.rfind("left", 0) == 0 ||
                           n.rfind("right", 0) == 0;
        if (!plain)
            out.push_back(n);
    }
    return out;
}

TEST(AssetPictures, PicturesWithAFixedTransparentColourHaveItLowerLeft) {
    struct Case {
        std::vector<std::string> names;
        uint32_t key;
    };
    const Case cases[] = {
        {{"mark1", "mark2", "mark3", "mark4", "mark5"}, rgba(255, 255, 255)},
        {{"buttnew", "buttload", "buttsave", "buttquit", "buttyes", "buttno", "panelq",
          "Imagehelp"},
         rgba(0, 0, 0)},
        {{"Imagefrage"}, rgba(154, 205, 50)},
        {{"cloud1", "cloud2", "cloud3", "cloud4"}, rgba(128, 128, 128)},
    };
    for (const Case &c : cases)
        for (const std::string &n : c.names)
            EXPECT_EQ(picture(n)->lowerLeft(), c.key) << n;
}

TEST(AssetPictures, OnlyClearPixelsCarryTheTransparentColour) {
    // A painted pixel near the key would show as a speck of background colour, and one of the
    // key's colour with another alpha would be drawn where it should vanish.
    for (const std::string &n : transparentPictures()) {
        const PictureRef p = picture(n);
        const uint32_t key = p->lowerLeft();
        EXPECT_EQ(alphaOf(key), 255) << n;
        int bad = 0;
        for (uint32_t px : p->pixels())
            if (px != key && rgbDistance(px, key) < 8)
                ++bad;
        EXPECT_EQ(bad, 0) << n << ": painted pixels that (nearly) match the transparent colour";
    }
    for (const char *n :
         {"back1", "top1", "top2", "bottom1", "bottom2", "left1", "left2", "right1", "right2"}) {
        const PictureRef p = picture(n);
        EXPECT_TRUE(std::all_of(p->pixels().begin(), p->pixels().end(),
                                [](uint32_t px) { return alphaOf(px) == 255; }))
            << n << " must be fully opaque: it is drawn plain";
    }
}

TEST(AssetPictures, TilesKeepTheirLowestRowsForFrontFacesOnly) {
    // Water and the cursor frames are flat: they cover their 15 x 12 cell and nothing below.
    for (const char *n : {"water1", "water2", "mark1", "mark2", "mark3", "mark4", "mark5"}) {
        const PictureRef p = picture(n);
        for (int y = 12; y < 15; ++y)
            for (int x = 0; x < 15; ++x)
                EXPECT_FALSE(opaque(*p, x, y)) << n << " at " << x << "," << y;
    }
    for (const char *n : {"water1", "water2"}) {
        const PictureRef p = picture(n);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 15; ++x)
                EXPECT_TRUE(opaque(*p, x, y)) << n << " at " << x << "," << y;
    }
}

TEST(AssetPictures, WallPiecesJoinExactlyTheSidesOfTheirShape) {
    struct Shape {
        int number;
        bool L, R, U, D;
    };
    const Shape shapes[] = {{1, true, true, false, false}, {2, false, false, true, true},
                            {3, true, true, true, true},   {4, true, false, false, true},
                            {5, true, false, true, false}, {6, false, true, false, true},
                            {7, false, true, true, false}, {9, false, false, false, false},
                            {10, false, true, true, true}, {11, true, false, true, true},
                            {12, true, true, true, false}, {13, true, true, false, true}};
    for (const char *prefix : {"wall", "w"})
        for (const Shape &s : shapes) {
            const std::string n = prefix + std::to_string(s.number);
            const PictureRef p = picture(n);
            // A joined side reaches the tile's edge across the wall's width.
            EXPECT_EQ(opaque(*p, 0, 7), s.L) << n << " left";
            EXPECT_EQ(opaque(*p, 14, 7), s.R) << n << " right";
            EXPECT_EQ(opaque(*p, 7, 0), s.U) << n << " up";
            // Below the wall, a piece that runs on down continues its top; one that ends there
            // shows its darker front face.
            double top = 0, below = 0;
            for (int x = 4; x <= 10; ++x) {
                for (int y = 4; y <= 10; ++y)
                    top += luminance(p->at(x, y)) / 7;
                for (int y = 12; y <= 13; ++y)
                    below += luminance(p->at(x, y)) / 2;
            }
            EXPECT_EQ(below < 0.85 * top, !s.D) << n << " down";
        }
}

TEST(AssetPictures, JoinedWallPiecesMeetWithoutASeam) {
    // Pieces 15 px apart across and 12 px apart down: the pixels either side of the seam belong
    // to the same pattern, so they differ no more than the same pair of the pattern inside one
    // piece (the bricks repeat every 5 px across and every 3 rows down).
    auto step = [](const Picture &a, int ax, int ay, const Picture &b, int bx, int by) {
        return std::abs(luminance(a.at(ax, ay)) - luminance(b.at(bx, by)));
    };
    for (const char *prefix : {"wall", "w"}) {
        const PictureRef across = picture(std::string(prefix) + "1"),
                         down = picture(std::string(prefix) + "2");
        double seam = 0, inside = 0;
        for (int y = 4; y <= 10; ++y) {
            seam += step(*across, 14, y, *across, 0, y);
            inside += step(*across, 9, y, *across, 10, y);
        }
        EXPECT_LE(seam, inside * 2 + 60) << prefix << ": across";
        seam = inside = 0;
        for (int x = 4; x <= 10; ++x) {
            seam += step(*down, x, 11, *down, x, 0);
            inside += step(*down, x, 5, *down, x, 6);
        }
        EXPECT_LE(seam, inside * 2 + 60) << prefix << ": down";
    }
}

TEST(AssetPictures, CannonQuartersAreCutFromOnePicture) {
    // The lower quarters are drawn 12 px down, over the upper quarters' last three rows: where
    // both are painted they must agree, or the cannon would not assemble.
    const char *pairs[][2] = {
        {"kanon1", "kanon3"}, {"kanon2", "kanon4"}, {"kanon6", "kanon8"}, {"kanon7", "kanon9"}};
    for (const auto &pr : pairs) {
        const PictureRef upper = picture(pr[0]), lower = picture(pr[1]);
        int shared = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < lower->width; ++x)
                if (opaque(*upper, x, y + 12) && opaque(*lower, x, y)) {
                    ++shared;
                    EXPECT_EQ(upper->at(x, y + 12), lower->at(x, y))
                        << pr[0] << "/" << pr[1] << " at " << x << "," << y;
                }
        EXPECT_GT(shared, 10) << pr[0] << "/" << pr[1];
    }
    // The quarters meet across too: the platform runs through the seam between them.
    for (const auto &pr : {std::pair{"kanon1", "kanon2"}, std::pair{"kanon3", "kanon4"},
                           std::pair{"kanon6", "kanon7"}, std::pair{"kanon8", "kanon9"}}) {
        const PictureRef l = picture(pr.first), r = picture(pr.second);
        for (int y = 5; y <= 8; ++y)
            EXPECT_TRUE(opaque(*l, 14, y) && opaque(*r, 0, y)) << pr.first << "|" << pr.second;
    }
}

TEST(AssetPictures, WaterTilesInAnyMix) {
    const PictureRef w[2] = {picture("water1"), picture("water2")};
    double inside = 0;
    for (const PictureRef &p : w)
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x)
                inside += std::abs(luminance(p->at(x, y)) - luminance(p->at(x + 1, y)));
    inside /= 2 * 12 * 14;
    for (const PictureRef &a : w)
        for (const PictureRef &b : w) {
            double across = 0, down = 0;
            for (int y = 0; y < 12; ++y)
                across += std::abs(luminance(a->at(14, y)) - luminance(b->at(0, y)));
            for (int x = 0; x < 15; ++x)
                down += std::abs(luminance(a->at(x, 11)) - luminance(b->at(x, 0)));
            EXPECT_LE(across / 12, inside * 2.0);
            EXPECT_LE(down / 15, inside * 2.0);
        }
}

} // namespace
} // namespace kv
