// SPDX-License-Identifier: GPL-3.0-or-later
// The tip over the gauges: where the pointer shows it, what it says, that it follows the counters,
// and that it neither moves the top bar nor takes its clicks.
#include "tests/board_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kv;

namespace {

struct TopBar : test::Game {
    TopBar() {
        test::LevelMap m;
        m.cannon(2, 2).cannon(2, 40, 'A', 'B').put(20, 1, "333").put(20, 45, "CC");
        test::startMap(*this, m, 3);
        form.RefreshBoard();
        test::onlyRefreshTimer(form);
    }
    // The pointer at (x, y) of the top bar.
    void pointAt(int x, int y) {
        int bx = 0, by = 0;
        absolutePosition(form.PanelVal, bx, by);
        app.mouseMove(bx + x, by + y);
    }
    // The tip's two lines as the player reads them, the bold one marked with '*'.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        const Control &face = *form.Tips.Tip.children().front();
        for (size_t row = 0; row < 2; ++row) {
            std::string line;
            for (size_t col = 0; col < 3; ++col) {
                const auto &l = static_cast<const Label &>(*face.children()[3 * row + col]);
                line += (col ? " " : "") + l.Caption.value() + (l.Bold ? "*" : "");
            }
            out.push_back(line);
        }
        return out;
    }
};

std::vector<std::pair<std::string, int>> barLayout(const TMainForm &f) {
    std::vector<std::pair<std::string, int>> out;
    for (const Control *c : f.PanelVal.children())
        if (c != &f.Tips.Tip)
            out.push_back({c->Name, c->Left * 10000 + c->Top});
    return out;
}

} // namespace

TEST(CountTips, TheGaugesAndTheirIconsShowBothSidesNumbers) {
    struct Case {
        const char *what;
        int x, y;
        bool shown;
        bool cannonsBold;
    };
    const Case cases[] = {
        {"the cannon gauge", 160, 115, true, true},
        {"the cannon icon", 134, 114, true, true},
        {"the house gauge", 90, 76, true, false},
        {"the house icon", 58, 76, true, false},
        {"the logo", 400, 60, false, false},
        {"between the gauges", 120, 95, false, false},
        {"the frame under the cannon gauge", 160, 132, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TopBar g;
        const auto before = barLayout(g.form);
        g.pointAt(c.x, c.y);
        EXPECT_EQ(g.form.Tips.Tip.Visible, c.shown);
        EXPECT_EQ(barLayout(g.form), before); // nothing else of the top bar moves
        if (!c.shown)
            continue;
        const Control &tip = g.form.Tips.Tip;
        EXPECT_GE(tip.Top, 0);
        EXPECT_LE(tip.Top + tip.Height, g.form.PanelVal.Height);
        EXPECT_GT(tip.Left, c.x); // beside the gauge, not under the pointer
        const std::string c1 = c.cannonsBold ? "*" : "", h1 = c.cannonsBold ? "" : "*";
        EXPECT_EQ(g.lines(), (std::vector<std::string>{
                                 "Cannons that fire" + c1 + " you 1" + c1 + " computer 1" + c1,
                                 "Houses" + h1 + " you 3" + h1 + " computer 2" + h1}));
    }
}

TEST(CountTips, LeavingForAnyControlHidesTheTip) {
    TopBar g;
    for (const Control *away : std::initializer_list<const Control *>{
             &g.form.musyta, &g.form.buttwall, &g.form.buttnew}) {
        g.pointAt(160, 115);
        ASSERT_TRUE(g.form.Tips.Tip.Visible);
        int ax = 0, ay = 0;
        absolutePosition(*away, ax, ay);
        g.app.mouseMove(ax + away->Width / 2, ay + away->Height / 2);
        EXPECT_FALSE(g.form.Tips.Tip.Visible) << away->Name;
    }
    // Straight out of the window, where no move follows.
    g.pointAt(90, 76);
    ASSERT_TRUE(g.form.Tips.Tip.Visible);
    g.app.mouseLeave();
    EXPECT_FALSE(g.form.Tips.Tip.Visible);
}

TEST(CountTips, NoTipWhileAMessageBoxHoldsTheMouse) {
    TopBar g;
    g.app.showMessage("Error occured, try again");
    ASSERT_TRUE(g.app.messageOpen());
    g.pointAt(160, 115);
    EXPECT_FALSE(g.form.Tips.Tip.Visible);
}

TEST(CountTips, ATipOnShowFollowsTheCounters) {
    TopBar g;
    g.pointAt(90, 76);
    ASSERT_EQ(g.lines()[1], "Houses* you 3* computer 2*");
    test::setMap(g.form, 20, 2, 'X');
    test::cellAt(g.form, 20, 2).Code = CodeMark::Redraw;
    g.form.RefreshBoard();
    EXPECT_EQ(g.form.AntalHus1.Caption, "2");
    EXPECT_EQ(g.lines()[1], "Houses* you 2* computer 2*");
}

TEST(CountTips, TheTipTakesNoClicks) {
    TopBar g;
    g.pointAt(90, 76);
    const Control &tip = g.form.Tips.Tip;
    ASSERT_TRUE(tip.Visible);
    // The Industry button lies partly under the tip beside the house gauge.
    const Image &industry = g.form.buttindustry;
    const int x = std::max(tip.Left, industry.Left) + 5, y = std::max(tip.Top, industry.Top) + 5;
    ASSERT_TRUE(tip.contains(x, y) && industry.contains(x, y));
    int bx = 0, by = 0;
    absolutePosition(g.form.PanelVal, bx, by);
    g.app.click(bx + x, by + y);
    EXPECT_EQ(g.form.Model.tool, Tool::Industry);
}
