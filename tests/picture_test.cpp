// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures kept coded over a palette: what they give back is the pixels their code spells out,
// read whole, one at a time, row by row or written into a wider buffer.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kv {
namespace {

constexpr uint32_t kA = rgba(10, 20, 30), kB = rgba(200, 100, 50, 128), kC = rgba(1, 2, 3);
const std::vector<uint32_t> kABC = {kA, kB, kC};
constexpr uint8_t A = 0, B = 1, C = 2;

// The head of a stretch of up to 63 pixels in one byte.
constexpr uint8_t run(unsigned count) {
    return static_cast<uint8_t>(count * 2);
}
constexpr uint8_t lit(unsigned count) {
    return static_cast<uint8_t>(count * 2 + 1);
}

// The pixels a code stands for, one unit and one pixel at a time, cut or padded with 0.
std::vector<uint32_t> spelledOut(const std::vector<uint32_t> &palette,
                                 const std::vector<uint8_t> &bytes, size_t total) {
    const size_t unit = palette.size() > 256 ? 2 : 1;
    const uint32_t more = unit == 1 ? 0x80u : 0x8000u;
    size_t i = 0;
    const auto next = [&](uint32_t &u) {
        if (i + unit > bytes.size())
            return false;
        u = unit == 1 ? bytes[i] : bytes[i] | uint32_t{bytes[i + 1]} << 8;
        i += unit;
        return true;
    };
    const auto colour = [&](uint32_t index) { return index < palette.size() ? palette[index] : 0; };
    std::vector<uint32_t> out;
    while (out.size() < total) {
        uint64_t head = 0;
        uint32_t u = 0;
        int shift = 0;
        bool whole = true;
        do {
            whole = next(u);
            head |= uint64_t{u & (more - 1)} << shift;
            shift += unit == 1 ? 7 : 15;
        } while (whole && (u & more));
        if (!whole)
            break;
        if (head % 2 == 1) {
            for (uint64_t n = 0; n < head / 2 && next(u); ++n)
                out.push_back(colour(u));
        } else if (next(u)) {
            out.insert(out.end(), head / 2, colour(u));
        }
    }
    out.resize(total, 0);
    return out;
}

// Asks for the whole row and parts of it: every part of a narrow picture, else parts that
// begin and end at the edges, inside and beyond them.
std::vector<std::pair<int, int>> rowParts(int w) {
    std::vector<std::pair<int, int>> parts;
    if (w <= 12) {
        for (int x0 = -1; x0 <= w; ++x0)
            for (int x1 = x0; x1 <= w + 1; ++x1)
                parts.emplace_back(x0, x1);
        return parts;
    }
    for (int x0 : {-1, 0, 1, w / 2, w - 1})
        for (int x1 : {w / 2 + 1, w - 1, w, w + 1})
            if (x0 <= x1)
                parts.emplace_back(x0, x1);
    return parts;
}

TEST(Picture, CodesReadAsThePixelsTheySpell) {
    std::vector<uint32_t> many(300);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = rgba(static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 7);
    struct Case {
        const char *what;
        int w, h;
        std::vector<uint32_t> palette;
        std::vector<uint8_t> code;
    };
    const std::vector<Case> cases = {
        {"runs ending at row ends", 3, 2, kABC, {run(3), A, run(3), B}},
        {"runs across rows", 4, 3, kABC, {run(5), A, run(1), C, run(4), B, run(2), A}},
        {"one run for the whole picture", 5, 4, kABC, {run(20), C}},
        {"runs past the end are cut", 2, 2, kABC, {run(3), A, run(9), B, run(4), C}},
        {"a short tail stays 0", 3, 3, kABC, {run(4), B, run(2), A}},
        {"a literal stretch across a row end", 3, 2, kABC, {lit(4), A, B, C, A, run(2), B}},
        {"literal stretches between runs",
         4,
         2,
         kABC,
         {run(2), C, lit(3), A, B, A, run(1), B, lit(2), C, A}},
        {"a literal stretch past the end is cut", 2, 2, kABC, {lit(6), A, B, C, A, B, C}},
        {"a literal stretch claiming more units than there are", 3, 2, kABC, {lit(5), A, B}},
        {"an empty run, and a last run without its index", 3, 2, kABC, {run(0), A, run(4), B, 8}},
        {"a head cut short", 3, 2, kABC, {run(2), C, 0x85}},
        {"an index past the palette reads as 0", 3, 1, kABC, {lit(3), A, 7, B}},
        {"opaque throughout", 3, 2, {kA, kC}, {run(4), A, lit(2), 1, A}},
        {"opaque colours, but an index past them", 3, 2, {kA, kC}, {run(4), A, lit(2), 2, A}},
        {"opaque colours, but a code ending early", 3, 2, {kA, kC}, {run(4), A, lit(1), 1}},
        // 0x8D 0x01 is 13 + (1 << 7) = 141: a literal stretch of 70.
        {"a head of two bytes", 10, 7, kABC,
         [] {
             std::vector<uint8_t> c = {0x8D, 0x01};
             for (int i = 0; i < 70; ++i)
                 c.push_back(static_cast<uint8_t>(i % 3 == 0 ? A : i % 5));
             return c;
         }()},
        // Longer than the pixels a row decodes at a time.
        {"a row of one literal stretch", 150, 1, kABC,
         [] {
             std::vector<uint8_t> c = {0xAD, 0x02}; // 45 + (2 << 7) = 301: 150 pixels
             for (int i = 0; i < 150; ++i)
                 c.push_back(static_cast<uint8_t>((i * 7) % 4));
             return c;
         }()},
        // Two bytes an index: 0x2B 0x01 is 299.
        {"more than 256 colours",
         4,
         2,
         many,
         {9, 0, 0x2B, 0x01, 0x00, 0x01, 0xFF, 0x00, 0x07, 0x01, 4, 0, 3, 0, 0x40, 0, 0x2B, 0x01}},
        // 0x00 0x80 then 0x01 0x00 is 1 << 15 = 32768: a run of 16384 pixels.
        {"a head of two units of two bytes", 128, 129, many, {0x00, 0x80, 0x01, 0x00, 0x2B, 0x01}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t total = static_cast<size_t>(c.w) * static_cast<size_t>(c.h);
        const std::vector<uint32_t> want = spelledOut(c.palette, c.code, total);
        const Picture p(
            c.w, c.h,
            PictureCode{c.palette.data(), c.palette.size(), c.code.data(), c.code.size()});
        EXPECT_EQ(p.lowerLeft(), want[static_cast<size_t>(c.h - 1) * c.w]);
        EXPECT_EQ(p.opaque(), std::all_of(want.begin(), want.end(),
                                          [](uint32_t px) { return (px & 255) == 255; }));
        EXPECT_EQ(p.pixels(), want);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(p.at(x, y), want[static_cast<size_t>(y) * c.w + x]) << x << "," << y;

        // Written into rows wider than the picture, converted, the margins left alone.
        const int pitch = c.w + 3;
        std::vector<uint32_t> buffer(static_cast<size_t>(pitch) * c.h, 0xDEADBEEF);
        p.write(buffer.data(), pitch, [](uint32_t px) { return px ^ 0xFFu; });
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < pitch; ++x)
                ASSERT_EQ(buffer[static_cast<size_t>(y) * pitch + x],
                          x < c.w ? want[static_cast<size_t>(y) * c.w + x] ^ 0xFFu : 0xDEADBEEF)
                    << x << "," << y;

        // Parts of rows, read from the row's start in the code (as the renderer draws a changed
        // area), in order and without gaps; asked beyond the picture, cut to it.
        for (int y = -1; y <= c.h; ++y)
            for (const std::pair<int, int> &part : rowParts(c.w)) {
                const int x0 = part.first, x1 = part.second; // named, for the lambdas to capture
                std::vector<uint32_t> row;
                int next = std::max(x0, 0);
                p.forEachInRow(y, x0, x1, [&](int x, int n, const uint32_t *own, uint32_t col) {
                    EXPECT_EQ(x, next) << "row " << y << " from " << x0 << " to " << x1;
                    EXPECT_GT(n, 0);
                    for (int i = 0; i < n; ++i)
                        row.push_back(own ? own[i] : col);
                    next = x + n;
                });
                std::vector<uint32_t> expected;
                if (y >= 0 && y < c.h)
                    for (int x = std::max(x0, 0); x < std::min(x1, c.w); ++x)
                        expected.push_back(want[static_cast<size_t>(y) * c.w + x]);
                ASSERT_EQ(row, expected) << "row " << y << " from " << x0 << " to " << x1;

                // The same part decoded straight into a row, converted, and nothing beyond it.
                std::vector<uint32_t> written(static_cast<size_t>(c.w) + 2, 0xDEADBEEF);
                p.writeRow(y, x0, x1, written.data(), [](uint32_t px) { return px ^ 0xFFu; });
                for (uint32_t &px : expected)
                    px ^= 0xFFu;
                expected.resize(written.size(), 0xDEADBEEF);
                ASSERT_EQ(written, expected) << "row " << y << " from " << x0 << " to " << x1;
            }
    }
}

TEST(Picture, GivenPixelsAreWrittenAsTheyStand) {
    const std::vector<uint32_t> px = {kA, kB, kC, kB, kA, kC};
    const Picture p(3, 2, px);
    EXPECT_EQ(p.pixels(), px);
    EXPECT_EQ(p.lowerLeft(), kB);
    std::vector<uint32_t> out(6);
    p.write(out.data(), 3, [](uint32_t c) { return c; });
    EXPECT_EQ(out, px);
    std::vector<uint32_t> row;
    p.forEachInRow(1, 1, 3, [&](int, int n, const uint32_t *own, uint32_t) {
        row.insert(row.end(), own, own + n);
    });
    EXPECT_EQ(row, (std::vector<uint32_t>{kA, kC}));
}

} // namespace
} // namespace kv
