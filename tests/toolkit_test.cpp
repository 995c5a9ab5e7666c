// SPDX-License-Identifier: GPL-3.0-or-later
// The window toolkit: mouse routing, timers on a virtual clock, text lines, the random source.
#include "model/random.h"
#include "platform/application.h"
#include "platform/file_read.h"
#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>

using namespace kv;

namespace {
// Both images cover the same square of the panel, from (110, 110) to (159, 159) in window
// coordinates, so a click at (120, 120) hits both and only the routing rules decide between them.
// The handlers write to one shared list, which shows who was clicked and in what order.
struct Routing : ::testing::Test {
    HeadlessHost host;
    Application app{host};
    Panel panel{"panel"};
    Image below{"below"}, above{"above"};
    std::vector<std::string> clicks;

    void SetUp() override {
        app.form().setBounds(0, 0, 800, 600);
        panel.setBounds(100, 100, 200, 200);
        app.form().add(panel);
        below.setBounds(10, 10, 50, 50);
        above.setBounds(10, 10, 50, 50);
        // The order matters: the control added later lies on top.
        panel.add(below);
        panel.add(above);
        below.OnClick = [this] { clicks.push_back("below"); };
        above.OnClick = [this] { clicks.push_back("above"); };
    }
};
} // namespace

// The first click goes to the upper image. Hiding it and then disabling it each let the click fall
// through to the lower one, so both conditions are tested on their own.
TEST_F(Routing, TopmostVisibleEnabledControlTakesTheClick) {
    app.click(120, 120);
    above.Visible = false;
    app.click(120, 120);
    above.Visible = true;
    above.Enabled = false;
    app.click(120, 120);
    EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below", "below"}));
}

// The cover is added last and has no OnClick. It still ends the search for a target, which is what
// lets a plain picture block the buttons under it; once hidden, it no longer does.
TEST_F(Routing, ControlWithoutHandlerSwallowsTheClick) {
    Image cover{"cover"};
    cover.setBounds(10, 10, 50, 50);
    panel.add(cover);
    app.click(120, 120);
    EXPECT_TRUE(clicks.empty());
    cover.Visible = false;
    app.click(120, 120);
    EXPECT_EQ(clicks, std::vector<std::string>{"above"});
}

// The images stay visible and enabled themselves, so an empty list means the panel's own state is
// checked before its children are searched.
TEST_F(Routing, HiddenOrDisabledPanelHidesItsChildren) {
    panel.Enabled = false;
    app.click(120, 120);
    panel.Enabled = true;
    panel.Visible = false;
    app.click(120, 120);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Routing, ClickNeedsPressAndReleaseOnTheSameControl) {
    Image beside{"beside"};
    // In window coordinates this one starts at x = 200, so (220, 120) hits it and misses the other
    // two.
    beside.setBounds(100, 10, 50, 50);
    beside.OnClick = [this] { clicks.push_back("beside"); };
    panel.add(beside);
    app.mouseDown(120, 120);
    app.mouseUp(250, 250); // released on the panel's background
    app.mouseDown(120, 120);
    app.mouseUp(220, 120); // released on another control that takes clicks
    app.mouseDown(220, 120);
    app.mouseUp(120, 120); // and the other way round
    EXPECT_TRUE(clicks.empty());
    app.mouseDown(220, 120);
    // The release is a few pixels away from the press: the control has to be the same, the point
    // does not.
    app.mouseUp(225, 130);
    EXPECT_EQ(clicks, std::vector<std::string>{"beside"});
}

TEST_F(Routing, MouseMoveGetsLocalCoordinatesAndCursor) {
    int gx = -1, gy = -1;
    above.Cursor = CursorKind::Hand;
    above.OnMouseMove = [&](int x, int y) {
        gx = x;
        gy = y;
    };
    // The image starts at 100 + 10 = 110 on both axes, so (115, 137) arrives as (5, 27). The
    // cursor of the control under the mouse is passed on to the host.
    app.mouseMove(115, 137);
    EXPECT_EQ(gx, 5);
    EXPECT_EQ(gy, 27);
    EXPECT_EQ(host.cursor, CursorKind::Hand);
}

TEST_F(Routing, EscapingFailureShowsTheErrorBoxAndTheLoopGoesOn) {
    // The exception must be caught inside the application: if it left app.click, this test would
    // end here. Its text becomes the message.
    above.OnClick = [] { throw std::runtime_error("boom"); };
    app.click(120, 120);
    EXPECT_EQ(host.messages, std::vector<std::string>{"boom"});
    EXPECT_FALSE(app.closed());
}

// Every field that shows marks its control changed when it gets a new value, and its ancestors
// as holding a change; the same value again marks nothing.
TEST(Marks, AFieldThatShowsMarksItsControlOnlyWhenItChanges) {
    // The tree is three levels deep, so a change in the image has to climb through the panel to
    // reach the root.
    Panel root{"root"}, panel{"panel"};
    Image image{"image"};
    Label label{"label"};
    Gauge gauge{"gauge"};
    Button button{"button"};
    root.add(panel);
    for (Control *c : std::initializer_list<Control *>{&image, &label, &gauge, &button})
        panel.add(*c);
    const PictureRef picture = makeSolidPicture(2, 2, rgba(1, 2, 3));
    struct Case {
        const char *field;
        Control &control;
        std::function<void()> write;
    };
    // Stepping or flipping the present value makes a real change whatever the default is. A fixed
    // value such as Left = 3 works only while the control holds something else. A new field that
    // shows needs a line here.
    const Case cases[] = {
        {"Left", image, [&] { image.Left = 3; }},
        {"Top", image, [&] { image.Top += 2; }},
        {"Width", image, [&] { image.Width -= 1; }},
        {"Height", image, [&] { image.setBounds(image.Left, image.Top, image.Width, 9); }},
        {"Visible", image, [&] { image.Visible = !image.Visible; }},
        {"Picture", image, [&] { image.Picture = image.Picture ? nullptr : picture; }},
        {"Transparent", image, [&] { image.Transparent = !image.Transparent; }},
        {"Stretch", image, [&] { image.Stretch = !image.Stretch; }},
        {"panel Color", panel, [&] { panel.Color += 1; }},
        {"Caption", label, [&] { label.Caption = label.Caption.value() + "x"; }},
        {"FontPx", label, [&] { label.FontPx += 1; }},
        {"Bold", label, [&] { label.Bold = !label.Bold; }},
        {"label Color", label, [&] { label.Color += 1; }},
        {"label BackColor", label, [&] { label.BackColor += 1; }},
        {"Centered", label, [&] { label.Centered = !label.Centered; }},
        {"TransparentBack", label, [&] { label.TransparentBack = !label.TransparentBack; }},
        {"AutoSize", label, [&] { label.AutoSize = !label.AutoSize; }},
        {"Progress", gauge, [&] { gauge.setProgress(gauge.Progress() + 1); }},
        {"MaxValue", gauge, [&] { gauge.MaxValue -= 1; }},
        {"ForeColor", gauge, [&] { gauge.ForeColor += 1; }},
        {"gauge BackColor", gauge, [&] { gauge.BackColor += 1; }},
        {"button Caption", button, [&] { button.Caption = button.Caption.value() + "x"; }},
    };
    const std::initializer_list<const Control *> all{&root,  &panel, &image,
                                                     &label, &gauge, &button};
    // Marks stay until they are cleared, so without this a mark left by one case would let the
    // next one pass.
    const auto clear = [&] {
        for (const Control *c : all)
            c->clearChanged();
    };
    for (const Case &c : cases) {
        clear();
        c.write();
        EXPECT_TRUE(c.control.changed()) << c.field;
        EXPECT_TRUE(root.holdsChanged()) << c.field;
        // When the panel's own colour changes, the panel is changed but holds no changed child;
        // for the other controls it is an ancestor and must hold one.
        EXPECT_EQ(panel.holdsChanged(), &c.control != &panel) << c.field;
        // The button stands for the siblings: a change elsewhere in the panel must not mark it.
        EXPECT_FALSE(button.changed() && &c.control != &button) << c.field;
    }
    clear();
    // Each of these goes through the same setters with the value already there, so a setter that
    // marks without comparing fails here.
    image.Left = image.Left.value();
    label.Caption = std::string(label.Caption);
    gauge.setProgress(gauge.Progress());
    image.Enabled = !image.Enabled; // drawn alike either way
    for (const Control *c : all)
        EXPECT_FALSE(c->changed() || c->holdsChanged()) << c->Name;
}

// Each firing starts the next countdown, so b comes at 200, 400 and 600 and a at 300 and 600. At
// 600 both are due, and a, created first, goes first.
TEST(Timers, FireInDeadlineOrderOnTheVirtualClock) {
    HeadlessHost host;
    Application app(host);
    std::vector<std::string> log;
    Timer a(app.timers(), "a", 300), b(app.timers(), "b", 200);
    a.OnTimer = [&] { log.push_back("a" + std::to_string(host.now)); };
    b.OnTimer = [&] { log.push_back("b" + std::to_string(host.now)); };
    a.setEnabled(true);
    b.setEnabled(true);
    advanceClock(app, host, 600);
    EXPECT_EQ(log, (std::vector<std::string>{"b200", "a300", "b400", "a600", "b600"}));
}

namespace {
// One timer of 1000 ms on the virtual clock, noting when it fires.
struct OneTimer : ::testing::Test {
    HeadlessHost host;
    Application app{host};
    std::vector<int64_t> fired;
    Timer t{app.timers(), "t", 1000};
    void SetUp() override {
        // Notes the clock at the moment of firing, not the deadline, so that a late firing is
        // visible in the list.
        t.OnTimer = [this] { fired.push_back(host.now); };
    }
};
} // namespace

TEST_F(OneTimer, NewIntervalRestartsARunningTimerAndReenablingDoesNot) {
    t.setEnabled(true);
    advanceClock(app, host, 600);
    t.setEnabled(true);           // already running: the countdown goes on
    advanceClock(app, host, 500); // fires at 1000
    t.setInterval(300);           // at 1100: next at 1400
    advanceClock(app, host, 400);
    // After firing at 1400 the timer is next due at 1700. The clock stands at 1500 here, so
    // disabling must drop that pending deadline.
    t.setEnabled(false);
    advanceClock(app, host, 5000);
    EXPECT_EQ(fired, (std::vector<int64_t>{1000, 1400}));
}

// The event loop may wake after a deadline (a long handler, a busy machine): the timer fires
// once, and its next countdown starts then, so late events neither pile up nor come early.
TEST_F(OneTimer, ALateTimerFiresOnceAndCountsItsNextIntervalFromThen) {
    t.setEnabled(true);
    // Setting the clock by hand jumps over the deadlines at 1000 and 2000; advanceClock would stop
    // and fire at each.
    host.now = 2700; // two deadlines and more have passed
    app.runDueTimers();
    EXPECT_EQ(fired, (std::vector<int64_t>{2700}));
    // The next deadline is 2700 + 1000 = 3700, not 3000 as on the original grid. Stopping at 3699
    // first proves that it does not come early.
    advanceClock(app, host, 999);
    EXPECT_EQ(fired, (std::vector<int64_t>{2700}));
    advanceClock(app, host, 1);
    EXPECT_EQ(fired, (std::vector<int64_t>{2700, 3700}));
}

// The handler at 500 sets 100, so the next firing is at 600; that one sets 200, giving 800; that
// one sets 300, giving 1100, past the end at 1000. The interval set inside the handler must not be
// overwritten by the ordinary restart.
TEST_F(OneTimer, HandlerChangingItsOwnIntervalCountsFromItsStart) {
    int next = 100;
    t.OnTimer = [&] {
        fired.push_back(host.now);
        t.setInterval(next);
        next += 100;
    };
    t.setInterval(500);
    t.setEnabled(true);
    advanceClock(app, host, 1000);
    EXPECT_EQ(fired, (std::vector<int64_t>{500, 600, 800}));
}

// A pause stops every timer of the set where it stands and resumes each with the time it had
// left; timers started or changed meanwhile count their whole interval from the resume.
TEST(Timers, PauseHoldsEachTimerWithTheTimeItHadLeft) {
    HeadlessHost host;
    Application app(host);
    std::vector<std::string> log;
    Timer a(app.timers(), "a", 1000), b(app.timers(), "b", 300), c(app.timers(), "c", 500),
        d(app.timers(), "d", 400), off(app.timers(), "off", 100);
    // The timer pointer is captured by value because the loop variable is gone by the time the
    // handlers run. The timer named off is never enabled and must stay out of the log after the
    // resume too.
    for (Timer *t : {&a, &b, &c, &d, &off})
        t->OnTimer = [&log, &host, t] { log.push_back(t->Name + std::to_string(host.now)); };
    a.setEnabled(true);
    b.setEnabled(true);
    d.setEnabled(true);
    advanceClock(app, host, 700); // b at 300, 600; d at 400; a has 300 left, b 200, d 100
    app.timers().pause();
    EXPECT_TRUE(app.timers().paused());
    // While paused there is no deadline to wait for, and -1 says so.
    EXPECT_EQ(app.timers().nextDeadline(), -1);
    EXPECT_EQ(a.deadline(), 300); // while paused: the time left
    c.setEnabled(true);           // started while paused: its whole interval from the resume
    // d had 100 left, which the new interval replaces: it fires at 30700 + 250 = 30950 and not at
    // 30800.
    d.setInterval(250);           // changed while paused: likewise
    advanceClock(app, host, 30000);
    EXPECT_EQ(app.timers().nextDue(host.now), nullptr);
    // Pausing leaves Enabled alone, so code that asks whether a timer is running gets the same
    // answer during a pause.
    EXPECT_TRUE(a.Enabled() && b.Enabled());
    app.timers().resume(); // at 30700
    advanceClock(app, host, 600);
    // From the resume at 30700, b has 200 left and fires at 30900, and a has 300 left and fires at
    // 31000. At 31200 three timers are due together and go in the order they were created: b, c,
    // d.
    EXPECT_EQ(log, (std::vector<std::string>{"b300", "d400", "b600", "b30900", "d30950", "a31000",
                                             "b31200", "c31200", "d31200"}));
    // Pausing twice or resuming a running set changes nothing.
    app.timers().resume();
    app.timers().pause();
    app.timers().pause();
    app.timers().resume();
    // The clock stands at 31300 and a last fired at 31000, so its deadline is 32000. The extra
    // calls must neither lose the 700 it has left nor add the current time twice.
    EXPECT_EQ(a.deadline(), 32000);
}

TEST(TextLines, SplitsAtEveryKindOfLineBreak) {
    // A carriage return followed by a line feed is one break, but the reverse order is two. A
    // final break adds no empty line and is only remembered, so an empty text has no lines while a
    // lone break has one empty line. The zero byte is ordinary text, which is why that string is
    // built with its length.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        bool endsWithBreak;
    } cases[] = {
        {"", {}, false},
        {"a", {"a"}, false},
        {"a\r\nb\r\n", {"a", "b"}, true},
        {"a\rb\nc", {"a", "b", "c"}, false},
        {"a\n\nb", {"a", "", "b"}, false},
        {"\r\n", {""}, true},
        {"a\n\r", {"a", ""}, true},
        {"a\r\r\nb", {"a", "", "b"}, false},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}, true},
    };
    for (const Case &c : cases) {
        TextLines t;
        t.setText(c.text);
        EXPECT_EQ(t.lines(), c.lines) << c.text;
        EXPECT_EQ(t.endsWithBreak(), c.endsWithBreak) << c.text;
    }
}

// Mixed breaks are all written as CRLF, so a loaded text may come back with different bytes. A
// missing final break is not added.
TEST(TextLines, WritesCrlfAndKeepsTheFinalBreakAsLoaded) {
    TextLines t;
    t.setText("1\nab\rcd");
    EXPECT_EQ(t.text(), "1\r\nab\r\ncd");
    t.setText("1\nab\n");
    EXPECT_EQ(t.text(), "1\r\nab\r\n");
}

TEST(TextLines, MissingLinesReadEmptyAndIgnoreWrites) {
    TextLines t;
    t.setText("a\nb");
    EXPECT_EQ(t.get(5), "");
    EXPECT_EQ(t.get(-1), "");
    t.set(5, "x");
    t.set(-1, "x");
    t.set(1, "c");
    EXPECT_EQ(t.lines(), (std::vector<std::string>{"a", "c"}));
}

TEST(TextLines, LoadingAMissingFileFails) {
    TextLines t;
    EXPECT_THROW(t.loadFromFile("/nonexistent/kelvarn/b1.qwe", 1024), FileError);
}

TEST(RandomSource, SameSeedSameDrawsAndEveryValueInRange) {
    RandomSource a(42), b(42), c(43);
    std::vector<int> da, db, dc;
    // The draws are interleaved, so a generator state shared between the sources would break the
    // match of a and b.
    for (int i = 0; i < 100; ++i) {
        da.push_back(a.Random(1500));
        db.push_back(b.Random(1500));
        dc.push_back(c.Random(1500));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    std::set<int> seen;
    RandomSource r(7);
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Random(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // A range of one has a single possible answer, and a range of zero gives 0 as well instead of
    // dividing by zero.
    EXPECT_EQ(r.Random(1), 0);
    EXPECT_EQ(r.Random(0), 0);
}

TEST(RandomSource, ReplaysAKnownSequence) {
    // Pinned: a change to the generator or the bounded draw would change every recorded game.
    RandomSource r(2026);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(r.Random(100));
    EXPECT_EQ(got, (std::vector<int>{10, 10, 99, 42, 38, 90}));
}

TEST(RandomSource, ScriptedDrawsComeFirstAndAreChecked) {
    RandomSource r(1);
    std::vector<int> requests;
    // The source keeps only a pointer, so the vector has to live as long as draws are made.
    r.requests = &requests;
    r.script = {3, 0};
    EXPECT_EQ(r.Random(10), 3);
    EXPECT_EQ(r.Random(2), 0);
    r.script = {5};
    // A scripted 5 is outside 0 to 4 and is refused, not wrapped. The bound 5 is still in the list
    // below, so a request is noted before its scripted value is checked.
    EXPECT_THROW(r.Random(5), std::logic_error);
    EXPECT_EQ(requests, (std::vector<int>{10, 2, 5}));
}
