// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's modal message box: drawn in the window above everything, holding the mouse and
// the keys while it is open, queued, closed by OK or a key, and never stopping the timers.
#include "platform/application.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kv;

namespace {

struct Box : ::testing::Test {
    HeadlessHost host;
    Application app{host};
    Panel panel{"panel"};
    Image button{"button"};
    std::vector<std::string> events;

    void SetUp() override {
        app.resize(800, 600);
        panel.setBounds(0, 0, 800, 600);
        app.form().add(panel);
        // A control in a corner of the window, away from the box in its middle.
        button.setBounds(10, 10, 100, 50);
        button.Cursor = CursorKind::Cross;
        panel.add(button);
        button.OnClick = [this] { events.push_back("button"); };
        button.OnMouseMove = [this](int, int) { events.push_back("move"); };
        app.OnKeyDown = [this](int key) { events.push_back("key " + std::to_string(key)); };
    }
    const MessageBox &box() const { return app.messageBox(); }
    // The centre of the OK button in window coordinates.
    void okCentre(int &x, int &y) const {
        absolutePosition(box().OK, x, y);
        x += box().OK.Width / 2;
        y += box().OK.Height / 2;
    }
    void clickOk() {
        int x = 0, y = 0;
        okCentre(x, y);
        app.click(x, y);
    }
};

} // namespace

TEST_F(Box, OpensCentredAboveEverythingAndHoldsTheMouseUntilOkClosesIt) {
    app.showMessage("File error. Run setup-file again", [this] { events.push_back("closed"); });
    ASSERT_TRUE(app.messageOpen());
    EXPECT_TRUE(box().Box.Visible);
    EXPECT_EQ(box().text(), "File error. Run setup-file again");
    EXPECT_EQ(box().Caption.Caption, "Kelvarn");
    EXPECT_EQ(box().Lines[0].Caption, "File error. Run setup-file again");
    EXPECT_FALSE(box().Lines[1].Visible);
    EXPECT_EQ(box().Box.Left, 400 - MessageBox::kWidth / 2);
    EXPECT_EQ(box().Box.Top, 300 - MessageBox::kHeight / 2);
    // Above the panel, which was added after the box was made.
    EXPECT_EQ(app.form().children().back(), &box().Box);

    // On the box's text, on the control in the corner, on the bare window: nothing reaches the
    // window's controls.
    for (auto [x, y] : {std::pair{400, 270}, std::pair{50, 30}, std::pair{700, 550}}) {
        app.mouseMove(x, y);
        app.click(x, y);
        EXPECT_NE(host.cursor, CursorKind::Cross) << x << "," << y;
    }
    EXPECT_TRUE(events.empty());
    int ox = 0, oy = 0;
    okCentre(ox, oy);
    app.mouseMove(ox, oy);
    EXPECT_EQ(host.cursor, CursorKind::Hand);

    clickOk();
    EXPECT_FALSE(app.messageOpen());
    EXPECT_FALSE(box().Box.Visible);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    app.click(50, 30);
    EXPECT_EQ(events.back(), "button");
}

TEST_F(Box, APressBegunBeforeTheBoxOpenedNeverClicks) {
    app.mouseDown(50, 30);
    app.showMessage("first");
    app.mouseUp(50, 30);
    EXPECT_TRUE(events.empty());
    // Pressed on OK, the first box closed by a key and the next opened: the release on OK
    // belongs to no press made in the box now open.
    app.showMessage("second");
    int x = 0, y = 0;
    okCentre(x, y);
    app.mouseDown(x, y);
    app.keyDown(kKeyReturn);
    app.mouseUp(x, y);
    EXPECT_TRUE(app.messageOpen());
    EXPECT_EQ(box().text(), "second");
}

TEST_F(Box, ReturnSpaceAndEscapeCloseItAndNoKeyReachesTheWindow) {
    for (int key : {kKeyReturn, kKeySpace, kKeyEscape}) {
        app.showMessage("text", [this] { events.push_back("closed"); });
        app.keyDown('A');
        app.keyDown(112); // F1
        EXPECT_TRUE(app.messageOpen()) << key;
        app.keyDown(key);
        EXPECT_FALSE(app.messageOpen()) << key;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "closed", "closed"}));
    app.keyDown(kKeyEscape); // with no box open, the window has the keys again
    EXPECT_EQ(events.back(), "key 27");
}

TEST_F(Box, ASecondBoxWaitsItsTurnAndOneRaisedOnClosingComesLast) {
    app.showMessage("first", [this] {
        events.push_back("first closed");
        app.showMessage("raised by the first");
    });
    app.showMessage("second", [this] { events.push_back("second closed"); });
    EXPECT_EQ(host.messages, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(box().text(), "first");
    clickOk();
    EXPECT_EQ(box().text(), "second");
    app.keyDown(kKeyReturn);
    EXPECT_EQ(box().text(), "raised by the first");
    clickOk();
    EXPECT_FALSE(app.messageOpen());
    EXPECT_EQ(events, (std::vector<std::string>{"first closed", "second closed"}));
}

TEST_F(Box, TimersKeepFiringWhileItIsOpen) {
    Timer t(app.timers(), "t", 100);
    int fired = 0;
    t.OnTimer = [&] { ++fired; };
    t.setEnabled(true);
    app.showMessage("text");
    advanceClock(app, host, 1000);
    EXPECT_EQ(fired, 10);
    host.now += 100; // as the real event loop runs them
    app.runDueTimers();
    EXPECT_EQ(fired, 11);
    EXPECT_TRUE(app.messageOpen());
}

TEST_F(Box, AFailureEscapingAHandlerOpensTheDefaultErrorBox) {
    button.OnClick = [] { throw std::runtime_error("A library must be assigned to SoundLibrary"); };
    app.click(50, 30);
    ASSERT_TRUE(app.messageOpen());
    EXPECT_EQ(box().text(), "A library must be assigned to SoundLibrary");
    EXPECT_TRUE(host.outsideWindow.empty());
}

TEST_F(Box, KeepsToTheMiddleOfTheWindowWhenItIsResized) {
    app.showMessage("text");
    app.resize(1024, 768);
    EXPECT_EQ(box().Box.Left, 512 - MessageBox::kWidth / 2);
    EXPECT_EQ(box().Box.Top, 384 - MessageBox::kHeight / 2);
}

TEST_F(Box, BeforeTheWindowExistsTheHostShowsItAndItClosesAtOnce) {
    host.window = false;
    app.showMessage("TTF_Init failed", [this] { events.push_back("closed"); });
    EXPECT_EQ(host.outsideWindow, std::vector<std::string>{"TTF_Init failed"});
    EXPECT_EQ(host.messages, std::vector<std::string>{"TTF_Init failed"});
    EXPECT_FALSE(app.messageOpen());
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

TEST(WrapText, BreaksAtSpacesCutsLongWordsAndMarksWhatIsLeftOut) {
    struct Case {
        const char *text;
        size_t width, lines;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"Error occured, try again", 46, 3, {"Error occured, try again"}},
        {"one two three", 7, 3, {"one two", "three"}},
        {"  spaced   out  ", 20, 3, {"spaced out"}},
        {"abcdefghij", 4, 3, {"abcd", "efgh", "ij"}},
        {"first\nsecond", 20, 3, {"first", "second"}},
        {"aa bb cc dd ee", 5, 2, {"aa bb", "cc..."}},
        {"aaaa bbbb", 4, 1, {"a..."}},
        {"", 10, 3, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WrapText(c.text, c.width, c.lines), c.want) << c.text;
}

TEST(WrapText, ALongFailureFillsTheBoxLinesInTheMiddleOfItsBand) {
    MessageBox box;
    box.setText(std::string(60, 'x') + " and more words that go on well past the second line of "
                                       "the box and into a third and then further still, to a "
                                       "fourth that does not fit");
    for (const Label &l : box.Lines) {
        EXPECT_TRUE(l.Visible);
        EXPECT_LE(l.Caption->size(), MessageBox::kLineLength);
    }
    EXPECT_EQ(box.Lines[2].Caption->substr(box.Lines[2].Caption->size() - 3), "...");
    box.setText("short");
    EXPECT_FALSE(box.Lines[1].Visible);
    EXPECT_GT(box.Lines[0].Top, box.Caption.Top + box.Caption.Height);
    EXPECT_LT(box.Lines[0].Top + box.Lines[0].Height, box.OK.Top);
}
