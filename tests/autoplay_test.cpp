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

// The human-paced player: a person who builds gets through the first level, and one who only
// clicks at the gold house does not get through the fifth, where the computer's battery picks
// off the one cannon the level gives before the clicks find the gold house.
struct HumanGame {
    int level;
    autoplay::Strategy strategy;
    uint64_t seed;
    autoplay::Outcome outcome;
    const char *panel;
};

class HumanPaced : public ::testing::TestWithParam<HumanGame> {};

TEST_P(HumanPaced, PlaysTheShippedLevelAtAPersonsPace) {
    const HumanGame &p = GetParam();
    const std::string name = "b" + std::to_string(p.level) + ".qwe";
    std::ifstream in(std::string(KELVARN_SOURCE_DIR) + "/levels/" + name, std::ios::binary);
    std::ostringstream level;
    level << in.rdbuf();
    ASSERT_FALSE(level.str().empty());

    test::Game g(true, p.seed);
    g.dir.write(name, level.str());
    g.form.StartLevel(p.level);
    ASSERT_TRUE(g.host.messages.empty());

    std::vector<int64_t> clickTimes;
    int toolClicks = 0, ownHalfClicks = 0;
    for (Control *c :
         std::initializer_list<Control *>{&g.form.musyta, &g.form.buttwall, &g.form.buttindustry,
                                          &g.form.butthouse, &g.form.buttground}) {
        c->OnClick = [c, inner = c->OnClick, &clickTimes, &toolClicks, &ownHalfClicks, &g] {
            clickTimes.push_back(g.host.now);
            toolClicks += c != &g.form.musyta;
            ownHalfClicks += c == &g.form.musyta && g.form.marker.Left < 375;
            inner();
        };
    }

    autoplay::PlayOptions opt = autoplay::HumanPace(p.strategy);
    opt.seed = p.seed;
    const autoplay::PlayResult r = autoplay::Play(g.form, g.app, g.host, opt);

    EXPECT_EQ(r.outcome, p.outcome) << autoplay::OutcomeName(r.outcome) << " " << r.note;
    EXPECT_TRUE(g.form.panelq.Visible);
    EXPECT_EQ(g.form.Labelq.Caption, p.panel);
    EXPECT_GE(r.shots, 1);
    ASSERT_EQ(static_cast<int>(clickTimes.size()), r.clicks);
    for (size_t i = 1; i < clickTimes.size(); ++i)
        EXPECT_GE(clickTimes[i] - clickTimes[i - 1], 600) << "clicks " << i - 1 << " and " << i;
    if (p.strategy == autoplay::Strategy::Clicker) {
        EXPECT_EQ(toolClicks, 0);
        EXPECT_EQ(ownHalfClicks, 0);
        EXPECT_EQ(r.shots, r.clicks);
    } else {
        EXPECT_GT(toolClicks, 0);
        EXPECT_GT(ownHalfClicks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HumanPaced,
                         ::testing::Values(HumanGame{1, autoplay::Strategy::Builder, 1,
                                                     autoplay::Outcome::Won, "Click for level 2"},
                                           HumanGame{5, autoplay::Strategy::Clicker, 1,
                                                     autoplay::Outcome::Lost, "Game Over"}),
                         [](const ::testing::TestParamInfo<HumanGame> &i) {
                             return std::string(autoplay::StrategyName(i.param.strategy)) +
                                    "Level" + std::to_string(i.param.level);
                         });
