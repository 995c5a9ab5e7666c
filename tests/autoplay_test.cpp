// The automatic player against the shipped first level.
#include "tests/test_support.h"
#include "tools/autoplay/autoplayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kv;

TEST(AutoPlayer, WinsTheShippedFirstLevelThroughTheMouseAtAHumanPace) {
    std::ifstream in(std::string(KELVARN_SOURCE_DIR) + "/levels/b1.qwe", std::ios::binary);
    std::ostringstream level;
    level << in.rdbuf();
    ASSERT_FALSE(level.str().empty());

    test::Game g(true, 1);
    g.dir.write("b1.qwe", level.str());
    g.form.StartLevel(1);
    ASSERT_TRUE(g.host.messages.empty());

    // Every click the player makes must reach the game through the mouse routing: record when
    // the board and the tool buttons get theirs.
    std::vector<int64_t> clickTimes;
    int boardClicks = 0;
    for (Control *c :
         std::initializer_list<Control *>{&g.form.musyta, &g.form.buttwall, &g.form.buttindustry,
                                          &g.form.butthouse, &g.form.buttground}) {
        c->OnClick = [c, inner = c->OnClick, &clickTimes, &boardClicks, &g] {
            clickTimes.push_back(g.host.now);
            boardClicks += c == &g.form.musyta;
            inner();
        };
    }

    const autoplay::PlayResult r = autoplay::Play(g.form, g.app, g.host);

    EXPECT_EQ(r.outcome, autoplay::Outcome::Won)
        << autoplay::OutcomeName(r.outcome) << " " << r.note;
    EXPECT_LE(r.timeMs, 30 * 60 * 1000);
    // The game itself says so: the level-end panel offers level 2.
    EXPECT_TRUE(g.form.panelq.Visible);
    EXPECT_EQ(g.form.Labelq.Caption, "Click for level 2");
    EXPECT_EQ(g.form.LevelNumber, 2);
    EXPECT_TRUE(g.host.messages.empty());

    ASSERT_EQ(static_cast<int>(clickTimes.size()), r.clicks);
    EXPECT_GE(r.shots, 1);
    EXPECT_GE(boardClicks, r.shots);
    for (size_t i = 1; i < clickTimes.size(); ++i)
        EXPECT_GE(clickTimes[i] - clickTimes[i - 1], 300) << "clicks " << i - 1 << " and " << i;
}
