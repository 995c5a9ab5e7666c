// SPDX-License-Identifier: GPL-3.0-or-later
// The ten shipped levels: their format, and that each one can be played.
#include "tests/test_support.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// A 2 x 2 block of '2' at rows r, r+1 and columns c, c+1 (0-based) inside a full ring of '1'.
bool finishedCannonAt(const std::vector<std::string> &map, int r, int c) {
    auto at = [&](int rr, int cc) { return map[static_cast<size_t>(rr)][static_cast<size_t>(cc)]; };
    for (int dr = -1; dr <= 2; ++dr)
        for (int dc = -1; dc <= 2; ++dc) {
            const bool block = dr >= 0 && dr <= 1 && dc >= 0 && dc <= 1;
            if (at(r + dr, c + dc) != (block ? '2' : '1'))
                return false;
        }
    return true;
}

} // namespace

TEST(ShippedLevels, FollowTheFormatAndCanBePlayed) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("b" + std::to_string(n) + ".qwe");
        const std::string bytes = test::shippedLevel(n);
        ASSERT_FALSE(bytes.empty());
        // Every line ends with CR LF.
        for (size_t i = 0; i < bytes.size(); ++i) {
            const bool crlf = i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n';
            const bool afterCr = i > 0 && bytes[i] == '\n' && bytes[i - 1] == '\r';
            ASSERT_TRUE((bytes[i] != '\r' || crlf) && (bytes[i] != '\n' || afterCr))
                << "lone line break at " << i;
        }
        ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

        TextLines lines;
        lines.setText(bytes);
        ASSERT_EQ(lines.Count(), 31);
        EXPECT_EQ(lines.get(0), std::to_string(n));
        std::vector<std::string> map(lines.lines().begin() + 1, lines.lines().end());
        int houses = 0, playerGold = 0, computerGold = 0, cannons = 0;
        for (int r = 0; r < 30; ++r) {
            const std::string &row = map[static_cast<size_t>(r)];
            ASSERT_EQ(row.size(), 50u) << "row " << r + 1;
            for (int c = 0; c < 50; ++c) {
                const char ch = row[static_cast<size_t>(c)];
                ASSERT_NE(std::string("XWPG123ABC").find(ch), std::string::npos)
                    << "row " << r + 1 << " col " << c + 1;
                // Each side's things stand on its own half.
                const bool player = std::string("123P").find(ch) != std::string::npos;
                const bool computer = std::string("ABCG").find(ch) != std::string::npos;
                EXPECT_TRUE((!player || c < 25) && (!computer || c >= 25))
                    << ch << " row " << r + 1 << " col " << c + 1;
                houses += ch == '3';
                if (ch == 'P') {
                    ++playerGold;
                    EXPECT_GT(r, 0);
                    EXPECT_GT(c, 0);
                }
                computerGold += ch == 'G';
            }
        }
        // The block may not touch the map's edge, since its ring must lie on the map.
        for (int r = 1; r <= 27; ++r)
            for (int c = 1; c <= 47; ++c)
                cannons += finishedCannonAt(map, r, c);
        EXPECT_GE(cannons, 1);
        EXPECT_GE(houses, 1);
        EXPECT_EQ(playerGold, 1);
        EXPECT_EQ(computerGold, 1);

        // And the game itself sees a playable level after the second refresh.
        test::Game g;
        g.dir.write("b" + std::to_string(n) + ".qwe", bytes);
        g.form.StartLevel(n);
        ASSERT_TRUE(g.host.messages.empty());
        EXPECT_EQ(g.form.Model.level, n);
        g.form.RefreshBoard();
        EXPECT_EQ(g.form.Model.counted.playerCannons, cannons);
        EXPECT_EQ(g.form.AntalKan1.Caption, std::to_string(cannons));
        EXPECT_GE(g.form.Model.counted.playerHouses, 1);
        EXPECT_EQ(g.form.Model.counted.playerHouses, houses);
        EXPECT_EQ(g.form.AntalHus1.Caption, std::to_string(houses));
        EXPECT_TRUE(g.form.Model.computerGoldHouse);
    }
}
