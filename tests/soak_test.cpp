// SPDX-License-Identifier: GPL-3.0-or-later
// The computer alone on each level for an hour of virtual time, with a few player clicks,
// restarting the level whenever it ends. After every event the map text keeps its shape and the
// four counters match a fresh count of the board. KELVARN_SOAK_HOURS=n plays n hours instead.
#include "tests/opponent_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace kv;
using kv::test::LevelMap;

namespace {

struct SoakLevel {
    std::string name;
    int number; // the level file is written as b<number>.qwe
    std::string text;
};

// A plain level: both sides with cannons, houses, walls, water and a gold house.
SoakLevel PlainFixture() {
    LevelMap m;
    m.cannon(4, 4, '1', '2');
    m.cannon(13, 9, '1', '2');
    m.put(20, 2, "3X3X3X3");
    m.put(24, 10, "1111111");
    m.put(27, 4, "P");
    m.put(8, 20, "WWWWWWWWWWW");
    m.cannon(5, 41, 'A', 'B');
    m.cannon(19, 36, 'A', 'B');
    m.put(12, 44, "CXCXC");
    m.put(26, 30, "AAAAAA");
    m.put(15, 46, "G");
    return {"plain", 1, test::levelText("1", m.rows)};
}

// Many computer cannons (several passes a tick) and loose industry that crumbles once the
// cannons are gone.
SoakLevel IndustryFixture() {
    LevelMap m;
    m.cannon(3, 3, '1', '2');
    m.cannon(3, 9, '1', '2');
    m.cannon(21, 6, '1', '2');
    m.put(10, 3, "3333");
    m.put(28, 20, "P");
    for (int r = 1; r <= 7; r += 3)
        for (int c = 27; c <= 45; c += 3)
            m.cannon(r + 1, c + 1, 'A', 'B');
    m.put(20, 30, "BBXBBXBB");
    m.put(22, 30, "BBBB");
    m.put(25, 40, "G");
    return {"industry", 2, test::levelText("2", m.rows)};
}

// The edges of the map text: rows longer than 51 characters, lines after row 30, walls and
// houses of the computer's in rows 1 and 30, no computer gold house yet, the player's gold house
// in the top-left corner.
SoakLevel EdgeFixture() {
    LevelMap m;
    m.put(1, 1, "P1111");
    m.cannon(6, 3, '1', '2');
    m.cannon(15, 3, '1', '2');
    m.put(30, 1, "13131313");
    m.put(1, 27, "ACACACACACACACACACACACAC");
    m.put(30, 27, "CACACACACACACACACACACACA");
    m.put(15, 26, "WWWWWWWWWWWWWWWWWWWWWWWWW");
    m.cannon(5, 33, 'A', 'B');
    m.cannon(21, 41, 'A', 'B');
    for (std::string &r : m.rows)
        r += "ZZZZZ";
    std::string text = test::levelText("3", m.rows);
    text += std::string(60, 'X') + "\r\n\r\n" + std::string(60, 'A') + "\r\nshort\r\n" +
            std::string(70, 'X') + "\r\n";
    return {"edges", 3, text};
}

std::vector<SoakLevel> SoakLevels() {
    std::vector<SoakLevel> levels;
    for (int k = 1; k <= 10; ++k) {
        std::string text = test::shippedLevel(k);
        if (!text.empty())
            levels.push_back({"b" + std::to_string(k), k, std::move(text)});
    }
    if (levels.empty())
        levels.push_back(PlainFixture()); // no shipped levels yet
    levels.push_back(IndustryFixture());
    levels.push_back(EdgeFixture());
    return levels;
}

void PrintTo(const SoakLevel &l, std::ostream *os) {
    *os << l.name;
}

struct Counts {
    int kan1 = 0, kan2 = 0, hus1 = 0, hus2 = 0;
    bool operator==(const Counts &) const = default;
};

// The board's own marks, counted as the refresh's counting pass counts them.
Counts FreshCount(TMainForm &f) {
    Counts k;
    const Board &board = f.Model.board;
    auto codes = [&board](int n, CodeMark code) {
        return n + 51 <= kCells && board.cell(n + 1).Code == code &&
               board.cell(n + 50).Code == code && board.cell(n + 51).Code == code;
    };
    for (int n = 1; n <= kCells; ++n) {
        const TBoardCell &c = board.cell(n);
        if (c.Code == CodeMark::ComputerGoldHouse)
            continue;
        if (c.Code == CodeMark::PlayerHouse)
            ++k.hus1;
        else if (c.Code == CodeMark::ComputerHouse)
            ++k.hus2;
        else if (c.Shown == ShownMark::PlayerAnchor && codes(n, CodeMark::PlayerIndustry))
            ++k.kan1;
        else if (c.Shown == ShownMark::ComputerAnchor && codes(n, CodeMark::ComputerIndustry))
            ++k.kan2;
    }
    return k;
}

// The number a counter label shows; -1 for a caption that is not a whole number.
int LabelNumber(const Label &l) {
    const std::string text = l.Caption.value();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(text);
}

// What the counter labels on the window show.
Counts Labels(const TMainForm &f) {
    return {LabelNumber(f.AntalKan1), LabelNumber(f.AntalKan2), LabelNumber(f.AntalHus1),
            LabelNumber(f.AntalHus2)};
}

// What the model counted at the last whole refresh.
Counts Counted(const TMainForm &f) {
    const Tallies &t = f.Model.counted;
    return {t.playerCannons, t.computerCannons, t.playerHouses, t.computerHouses};
}

// What is wrong with the map text compared with the level's own lines, or "".
std::string CheckLines(const TextLines &map, const std::vector<std::string> &original) {
    if (map.Count() != static_cast<int>(original.size()))
        return "the map text has " + std::to_string(map.Count()) + " lines";
    for (int i = 0; i < map.Count(); ++i) {
        const std::string &now = map.lines()[static_cast<size_t>(i)];
        const std::string &was = original[static_cast<size_t>(i)];
        const std::string cut = was.substr(0, 51);
        if (i >= 1 && i <= kRows) {
            if (now.size() != was.size() && now.size() != cut.size())
                return "row " + std::to_string(i) + " has " + std::to_string(now.size()) +
                       " characters";
            if (now.size() > 50 && now.substr(50) != was.substr(50, now.size() - 50))
                return "row " + std::to_string(i) + " changed beyond column 50";
            for (size_t c = 0; c < std::min<size_t>(50, now.size()); ++c)
                if (std::string("XWPG123ABC").find(now[c]) == std::string::npos)
                    return "row " + std::to_string(i) + " holds '" + now[c] + "'";
        } else if (now != was && now != cut) {
            return "line " + std::to_string(i) + " changed: \"" + now + "\"";
        }
    }
    return "";
}

// A small generator of the test's own for the player's clicks, apart from the game's draws.
struct ClickDice {
    uint32_t s;
    int operator()(int n) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<int>(s % static_cast<uint32_t>(n));
    }
};

class Soak : public ::testing::TestWithParam<SoakLevel> {};

TEST_P(Soak, ComputerPlaysForAnHourWithoutBreakingTheBoard) {
    const SoakLevel &level = GetParam();
    double hours = 1;
    if (const char *h = std::getenv("KELVARN_SOAK_HOURS"))
        hours = std::atof(h);
    const auto end = static_cast<int64_t>(hours * 3600 * 1000);

    test::Game g(true, 1000 + static_cast<uint64_t>(level.number));
    TMainForm &f = g.form;
    g.dir.write("b" + std::to_string(level.number) + ".qwe", level.text);
    ClickDice dice{0x9e3779b9u + static_cast<uint32_t>(level.number)};

    std::vector<std::string> original;
    int starts = 0, changes = 0, events = 0;
    auto startLevel = [&] {
        f.StartLevel(level.number);
        ASSERT_TRUE(f.TimerDator.Enabled()) << "the level does not start";
        original = f.MemoBana.lines();
        ++starts;
    };
    auto check = [&](const char *after) {
        ++events;
        const std::string lines = CheckLines(f.MemoBana, original);
        ASSERT_EQ(lines, "") << "after " << after << " at " << g.host.now << " ms";
        ASSERT_EQ(Counted(f), FreshCount(f)) << "after " << after << " at " << g.host.now << " ms";
        ASSERT_EQ(Labels(f), FreshCount(f)) << "after " << after << " at " << g.host.now << " ms";
        ASSERT_TRUE(g.host.messages.empty()) << g.host.messages.front();
    };

    startLevel();
    ASSERT_NO_FATAL_FAILURE(check("the level start"));
    int64_t nextClick = 2500;
    std::string last = f.MemoBana.text();
    while (g.host.now < end) {
        const int64_t due = g.app.timers().nextDeadline();
        ASSERT_GE(due, 0);
        if (nextClick <= due) {
            g.advance(nextClick - g.host.now);
            Image *tools[4] = {&f.buttwall, &f.buttindustry, &f.butthouse, &f.buttground};
            if (dice(5) == 0) {
                g.clickOn(*tools[dice(4)]);
            } else {
                const int x = dice(f.musyta.Width), y = dice(f.musyta.Height);
                g.moveOver(f.musyta, x, y);
                g.clickOn(f.musyta, x, y);
            }
            nextClick += 1000 + dice(4000);
            ASSERT_NO_FATAL_FAILURE(check("a click"));
        } else {
            g.advance(due - g.host.now);
            ASSERT_NO_FATAL_FAILURE(check("a timer"));
        }
        if (const std::string now = f.MemoBana.text(); now != last) {
            ++changes;
            last = now;
        }
        if (!f.TimerDator.Enabled()) { // won or lost: play the level again
            ASSERT_NO_FATAL_FAILURE(startLevel());
            last = f.MemoBana.text();
        }
    }
    RecordProperty("level_starts", starts);
    RecordProperty("events", events);
    EXPECT_GT(changes, 100) << "the computer hardly played";
}

INSTANTIATE_TEST_SUITE_P(Levels, Soak, ::testing::ValuesIn(SoakLevels()),
                         [](const ::testing::TestParamInfo<SoakLevel> &i) { return i.param.name; });

} // namespace
