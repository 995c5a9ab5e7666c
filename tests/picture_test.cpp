// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures kept run-length coded: what they give back is the pixels their code spells out, read
// whole, one at a time or written into a wider buffer.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kv {
namespace {

constexpr uint32_t kA = rgba(10, 20, 30), kB = rgba(200, 100, 50, 128), kC = rgba(1, 2, 3);

constexpr uint32_t kLit = Picture::kLiteral;

// The pixels a code stands for, one pixel at a time, cut or padded with 0.
std::vector<uint32_t> spelledOut(const std::vector<uint32_t> &code, size_t total) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < code.size();) {
        const uint32_t head = code[i++];
        if (head >= kLit) {
            for (uint32_t n = 0; n < head - kLit && i < code.size(); ++n)
                out.push_back(code[i++]);
        } else if (i < code.size()) {
            out.insert(out.end(), head, code[i++]);
        }
    }
    out.resize(total, 0);
    return out;
}

TEST(Picture, RunsReadAsThePixelsTheySpell) {
    struct Case {
        const char *what;
        int w, h;
        std::vector<uint32_t> code;
    };
    const std::vector<Case> cases = {
        {"runs ending at row ends", 3, 2, {3, kA, 3, kB}},
        {"runs across rows", 4, 3, {5, kA, 1, kC, 4, kB, 2, kA}},
        {"one run for the whole picture", 5, 4, {20, kC}},
        {"runs past the end are cut", 2, 2, {3, kA, 9, kB, 4, kC}},
        {"a short tail stays 0", 3, 3, {4, kB, 2, kA}},
        {"a literal stretch across a row end", 3, 2, {kLit + 4, kA, kB, kC, kA, 2, kB}},
        {"literal stretches between runs",
         4,
         2,
         {2, kC, kLit + 3, kA, kB, kA, 1, kB, kLit + 2, kC, kA}},
        {"a literal stretch past the end is cut", 2, 2, {kLit + 6, kA, kB, kC, kA, kB, kC}},
        {"a literal stretch claiming more words than there are", 3, 2, {kLit + 5, kA, kB}},
        {"an empty run, and a last run without its colour", 3, 2, {0, kA, 4, kB, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const size_t total = static_cast<size_t>(c.w) * static_cast<size_t>(c.h);
        const std::vector<uint32_t> want = spelledOut(c.code, total);
        const Picture p(c.w, c.h, c.code.data(), c.code.size());
        EXPECT_EQ(p.lowerLeft(), want[static_cast<size_t>(c.h - 1) * c.w]);
        EXPECT_EQ(p.pixels(), want);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(p.at(x, y), want[static_cast<size_t>(y) * c.w + x]);

        // Written into rows wider than the picture, converted, the margins left alone.
        const int pitch = c.w + 3;
        std::vector<uint32_t> buffer(static_cast<size_t>(pitch) * c.h, 0xDEADBEEF);
        p.write(buffer.data(), pitch, [](uint32_t px) { return px ^ 0xFFu; });
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < pitch; ++x)
                EXPECT_EQ(buffer[static_cast<size_t>(y) * pitch + x],
                          x < c.w ? want[static_cast<size_t>(y) * c.w + x] ^ 0xFFu : 0xDEADBEEF)
                    << x << "," << y;

        // Any part of any row, read from the row's start in the code (as the renderer draws a
        // changed area), in order and without gaps; asked beyond the picture, cut to it.
        for (int y = -1; y <= c.h; ++y)
            for (int x0 = -1; x0 <= c.w; ++x0)
                for (int x1 = x0; x1 <= c.w + 1; ++x1) {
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
                    EXPECT_EQ(row, expected) << "row " << y << " from " << x0 << " to " << x1;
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
}

} // namespace
} // namespace kv
