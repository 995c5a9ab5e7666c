// SPDX-License-Identifier: GPL-3.0-or-later
// The playability check: each kind of unplayable level is refused, for its own reason; the
// warnings leave a level playable; the shipped levels pass.
#include "shell/level_check.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

using namespace kv;
using Kind = LevelFinding::Kind;

namespace {

// Hand-made level texts go through CheckLevelText, and the findings that come back are compared
// with the one each text was built to cause. A case starts from the shared playable map with one
// thing changed, so the expected kind can be traced to that change. Refusals must make the level
// unplayable, while warnings must be reported and still leave it playable. The last tests run the
// shipped levels through the same check and pin down how text is split into lines.
struct Case {
    const char *name;
    std::string text;
    Kind expected;
};

// Each call edits its own fresh map, so no case sees another's changes. Rows and columns in the
// edits count from 1, and line0 becomes the line above the map.
std::string Playable(const std::function<void(test::LevelMap &)> &change,
                     const std::string &line0 = "1") {
    test::LevelMap m = test::PlayableMap();
    change(m);
    return m.text(line0);
}

} // namespace

TEST(LevelCheck, RefusesEachKindOfUnplayableLevel) {
    std::string shortRow = Playable([](test::LevelMap &) {});
    // The search starts at 3, past "1\r\n", and finds the break after the first 50 characters of
    // map at 53. The character erased at 55 therefore opens the next row, leaving it 49 long.
    shortRow.replace(shortRow.find("\r\n", 3) + 2, 1, ""); // row 1 one character short
    const std::vector<Case> cases = {
        {"line 0 no number", Playable([](test::LevelMap &) {}).replace(0, 1, "1.0"),
         Kind::NotANumber},
        {"line 0 empty", Playable([](test::LevelMap &) {}).replace(0, 1, ""), Kind::NotANumber},
        {"a row of 49", shortRow, Kind::ShortRows},
        {"29 rows",
         [] {
             // These rows have full width, so only their number is short.
             std::string t = "1\r\n";
             for (int r = 0; r < 29; ++r)
                 t += std::string(50, 'X') + "\r\n";
             return t;
         }(),
         Kind::ShortRows},
        {"larger than 1 MiB", Playable([](test::LevelMap &) {}) + std::string(1 << 20, 'X'),
         Kind::TooLarge},
        {"no player gold house", Playable([](test::LevelMap &m) { m.put(15, 5, "X"); }),
         Kind::NoPlayerGoldHouse},
        {"no computer gold house", Playable([](test::LevelMap &m) { m.put(15, 45, "X"); }),
         Kind::NoComputerGoldHouse},
        {"the ring lacks a corner", Playable([](test::LevelMap &m) { m.put(5, 3, "X"); }),
         Kind::NoPlayerCannon},
        {"the block lacks an industry cell", Playable([](test::LevelMap &m) { m.put(7, 5, "1"); }),
         Kind::NoPlayerCannon},
        {"a ring of the computer's walls",
         Playable([](test::LevelMap &m) { m.cannon(6, 4, 'A', '2'); }), Kind::NoPlayerCannon},
        {"no player house", Playable([](test::LevelMap &m) { m.put(10, 4, "X"); }),
         Kind::NoPlayerHouse},
        {"no computer house", Playable([](test::LevelMap &m) { m.put(16, 45, "X"); }),
         Kind::NoComputerHouse},
        {"a player's wall at column 26", Playable([](test::LevelMap &m) { m.put(3, 26, "1"); }),
         Kind::PlayerPieceOnComputersHalf},
        {"the player's gold house at column 40",
         Playable([](test::LevelMap &m) { m.put(15, 5, "X").put(20, 40, "P"); }),
         Kind::PlayerPieceOnComputersHalf},
        {"a computer's house at column 25", Playable([](test::LevelMap &m) { m.put(3, 25, "C"); }),
         Kind::ComputerPieceOnPlayersHalf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LevelCheck check = CheckLevelText(c.text);
        EXPECT_FALSE(check.playable());
        // Asks only that the expected kind is among the findings, since one edit may cause
        // several.
        EXPECT_TRUE(check.has(c.expected));
        EXPECT_NE(check.summary().find("Not playable"), std::string::npos);
    }
}

TEST(LevelCheck, WarningsLeaveALevelPlayable) {
    const std::vector<Case> cases = {
        {"gold house in the top-left cell",
         Playable([](test::LevelMap &m) { m.put(15, 5, "X").put(1, 1, "P"); }),
         Kind::GoldHouseNeverHit},
        {"no computer cannon", Playable([](test::LevelMap &) {}), Kind::NoComputerCannon},
        {"the computer's land all water", Playable([](test::LevelMap &m) {
             // Twenty-four cells from column 27 reach column 50, the map's last.
             for (int r = 1; r <= kRows; ++r)
                 m.put(r, 27, std::string(24, 'W'));
             // The flood also covered the computer's two houses. They must go back after it, or
             // the level would be refused instead of warned about.
             m.put(15, 45, "G").put(16, 45, "C");
         }),
         Kind::ComputerNoRoomToBuild},
        {"the player's walls closed in",
         Playable(
             [](test::LevelMap &m) {
                 // Water round the cannon's ring leaves no open ground beside a player's wall.
                 m.put(4, 2, "WWWWWW").put(9, 2, "WWWWWW");
                 // With the water rows 4 and 9, columns 2 and 7 close a frame round the ring at
                 // rows 5 to 8, columns 3 to 6.
                 for (int r = 5; r <= 8; ++r)
                     m.put(r, 2, "W").put(r, 7, "W");
             },
             // A '1' on line 0 counts as a wall above row 1: level 2 has none.
             "2"),
         Kind::PlayerNoRoomToBuild},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LevelCheck check = CheckLevelText(c.text);
        EXPECT_TRUE(check.playable()) << check.summary();
        EXPECT_TRUE(check.has(c.expected));
    }
    // The plain playable map has room on both sides and a gold house the computer can hit.
    const LevelCheck plain = CheckLevelText(test::PlayableMap().text("1"));
    // Without these, a check that raised the warnings for every level would still pass the cases
    // above.
    EXPECT_FALSE(plain.has(Kind::GoldHouseNeverHit));
    EXPECT_FALSE(plain.has(Kind::PlayerNoRoomToBuild));
    EXPECT_FALSE(plain.has(Kind::ComputerNoRoomToBuild));
    // This same map raises NoComputerCannon above, so that warning doesn't alter the summary.
    EXPECT_EQ(plain.summary(), "Playable");
}

TEST(LevelCheck, ShippedLevelsArePlayable) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const LevelCheck check = CheckLevelText(test::shippedLevel(n));
        EXPECT_TRUE(check.playable()) << check.summary();
    }
}

TEST(LevelCheck, SplitsLinesAsTheLevelStartReads) {
    // CR LF is one break, and a lone CR or LF is one too.
    EXPECT_EQ(SplitLevelLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // An empty line in the middle is kept, but the closing break adds none after it.
    EXPECT_EQ(SplitLevelLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitLevelLines("").empty());
}
