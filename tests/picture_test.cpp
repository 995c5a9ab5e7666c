// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures: what they give back is their pixels, read whole, one at a time, row by row or
// written into a wider buffer.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

constexpr uint32_t kA = rgba(10, 20, 30), kB = rgba(200, 100, 50, 128), kC = rgba(1, 2, 3);

TEST(Picture, GivenPixelsAreWrittenAsTheyStand) {
    const std::vector<uint32_t> px = {kA, kB, kC, kB, kA, kC};
    const Picture p(3, 2, px);
    EXPECT_EQ(p.pixels(), px);
    EXPECT_EQ(p.lowerLeft(), kB);
    EXPECT_EQ(p.at(2, 1), kC);
    EXPECT_FALSE(p.opaque());
    // Into a buffer 5 wide: the rest of each row stays as it was.
    std::vector<uint32_t> out(10, 7);
    p.write(out.data(), 5, [](uint32_t c) { return c + 1; });
    EXPECT_EQ(out,
              (std::vector<uint32_t>{kA + 1, kB + 1, kC + 1, 7, 7, kB + 1, kA + 1, kC + 1, 7, 7}));
    std::vector<uint32_t> row;
    p.forEachInRow(1, 1, 9, [&](int x, int n, const uint32_t *own, uint32_t) {
        EXPECT_EQ(x, 1);
        row.insert(row.end(), own, own + n);
    });
    EXPECT_EQ(row, (std::vector<uint32_t>{kA, kC}));
    std::vector<uint32_t> part(2, 0);
    p.writeRow(0, -4, 2, part.data(), [](uint32_t c) { return c; });
    EXPECT_EQ(part, (std::vector<uint32_t>{kA, kB}));
    p.writeRow(2, 0, 3, part.data(), [](uint32_t) { return 0u; }); // no row 2: nothing written
    EXPECT_EQ(part, (std::vector<uint32_t>{kA, kB}));
}

TEST(Picture, AShortVectorReadsAsClearPixelsAndSolidPicturesAreOpaque) {
    const Picture p(2, 2, {kA});
    EXPECT_EQ(p.pixels(), (std::vector<uint32_t>{kA, 0, 0, 0}));
    EXPECT_EQ(p.lowerLeft(), 0u);
    EXPECT_FALSE(p.opaque());
    EXPECT_TRUE(makeSolidPicture(4, 3, kC)->opaque());
    EXPECT_EQ(makeSolidPicture(-1, 3, kC)->pixels().size(), 0u);
}

} // namespace
} // namespace kv
