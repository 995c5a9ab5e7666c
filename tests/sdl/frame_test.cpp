// SPDX-License-Identifier: GPL-3.0-or-later
// The game's frame put on screens of several sizes: black around the view, and after any
// change only the parts that changed written, with the same pixels a whole new frame gives.
#include "app/session.h"
#include "platform/sdl/game_frame.h"
#include "platform/sdl/scene_renderer.h"
#include "tests/sdl/sdl_fixture.h"
#include "tests/test_support.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>

using namespace kv;

namespace {

struct Screen {
    sdl::SurfacePtr surface;
    Screen(int w, int h)
        : surface(sdl::own(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888),
                           "screen")) {}
    uint32_t at(int x, int y) const {
        return reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(surface->pixels) +
                                                  y * surface->pitch)[x] &
               0xFFFFFF;
    }
    // The first pixel where the two differ, or "".
    std::string differenceFrom(const Screen &o) const {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (at(x, y) != o.at(x, y))
                    return std::to_string(x) + "," + std::to_string(y);
        return "";
    }
};

class Frame : public test::SdlTest {};

// The shipped first level, beside the game, so that New Game starts it.
void withLevelOne(test::Game &g) {
    g.dir.write("b1.qwe", test::shippedLevel(1));
}

// At 1.8 the 800 x 600 frame is 1440 x 1080 in the middle of 1920 x 1080: the border is black,
// the board's background shows where the game draws it, and a game pixel well inside keeps its
// colour exactly.
TEST_F(Frame, FillsTheHeightOfAWideScreenWithABlackBorder) {
    test::Game g;
    GameFrame frame;
    Screen screen(1920, 1080);
    const std::vector<Rect> parts =
        frame.present(g.app.form(), screen.surface.get(), ScaleMode::Fit);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(frame.view(), (Rect{240, 0, 1440, 1080}));
    for (int y = 0; y < 1080; y += 5)
        for (int x : {0, 120, 239, 1680, 1800, 1919})
            ASSERT_EQ(screen.at(x, y), 0u) << x << "," << y;
    int inked = 0;
    for (int x = 240; x < 1680; x += 3)
        inked += screen.at(x, 540) != 0;
    EXPECT_GT(inked, 400) << "the middle row of the view is drawn";
    // Game pixel (400, 300) covers screen [960, 961.8) x [540, 541.8): pixel (960, 540) lies
    // wholly inside it and keeps its colour.
    test::Canvas game(800, 600);
    game.draw(g.app.form());
    EXPECT_EQ(screen.at(960, 540), game.at(400, 300) >> 8);

    // The screen's pixels lost (an expose): nothing changed in the game, so nothing is written,
    // until the window says so; then all of it, border included.
    Screen before(1920, 1080);
    SDL_BlitSurface(screen.surface.get(), nullptr, before.surface.get(), nullptr);
    SDL_FillRect(screen.surface.get(), nullptr, 0xFFFFFF);
    EXPECT_TRUE(frame.present(g.app.form(), screen.surface.get(), ScaleMode::Fit).empty());
    frame.invalidate();
    EXPECT_EQ(frame.present(g.app.form(), screen.surface.get(), ScaleMode::Fit),
              (std::vector<Rect>{{0, 0, 1920, 1080}}));
    EXPECT_EQ(screen.differenceFrom(before), "");

    // A whole factor leaves a border on every side: all of it black, whatever the screen held.
    Screen framed(1920, 1080);
    SDL_FillRect(framed.surface.get(), nullptr, 0xFFFFFF);
    GameFrame integer;
    integer.present(g.app.form(), framed.surface.get(), ScaleMode::Integer);
    const Rect view = integer.view();
    ASSERT_EQ(view, (Rect{560, 240, 800, 600}));
    for (int y = 0; y < 1080; y += 3)
        for (int x = 0; x < 1920; x += 3)
            if (!view.contains(Rect{x, y, 1, 1})) {
                ASSERT_EQ(framed.at(x, y), 0u) << x << "," << y;
            }
}

// Every kind of change the game makes, on screens of several sizes and both modes: after each,
// the parts written make the screen the same as a frame drawn anew, and nothing written means
// nothing changed.
TEST_F(Frame, ChangedPartsMatchAWholeNewFrame) {
    struct Change {
        const char *what;
        std::function<void(test::Game &)> apply;
    };
    const Change changes[] = {
        {"New Game",
         [](test::Game &g) {
             g.clickOn(g.form.buttnew);
             ASSERT_TRUE(g.form.musyta.Enabled) << "level 1 did not start";
         }},
        {"nothing", [](test::Game &) {}},
        {"the marker over the board", [](test::Game &g) { g.moveOver(g.form.musyta, 100, 100); }},
        {"the marker a cell on", [](test::Game &g) { g.moveOver(g.form.musyta, 116, 100); }},
        {"the marker over the computer's half",
         [](test::Game &g) { g.moveOver(g.form.musyta, 600, 200); }},
        {"a tool chosen", [](test::Game &g) { g.clickOn(g.form.buttwall); }},
        {"three seconds of play", [](test::Game &g) { g.advance(3000); }},
        {"a question shown", [](test::Game &g) { g.clickOn(g.form.buttsave); }},
        {"and answered", [](test::Game &g) { g.clickOn(g.form.buttno); }},
        {"the level label's text shorter", [](test::Game &g) { g.form.Labellevel.Caption = "L"; }},
        {"a panel moved with all it holds", [](test::Game &g) { g.form.Panel1.Left += 7; }},
        {"and hidden", [](test::Game &g) { g.form.Panel1.Visible = false; }},
        {"and shown again where it was",
         [](test::Game &g) {
             g.form.Panel1.Left -= 7;
             g.form.Panel1.Visible = true;
         }},
    };
    struct Size {
        int w, h;
        ScaleMode mode;
    } sizes[] = {{1920, 1080, ScaleMode::Fit},
                 {1024, 768, ScaleMode::Fit},
                 {1280, 1024, ScaleMode::Fit},
                 {1920, 1080, ScaleMode::Integer},
                 {640, 480, ScaleMode::Fit},
                 {640, 480, ScaleMode::Integer}}; // the view larger than the screen, cut evenly
    for (const Size &s : sizes) {
        test::Game g;
        withLevelOne(g);
        GameFrame frame;
        Screen screen(s.w, s.h), fresh(s.w, s.h);
        frame.present(g.app.form(), screen.surface.get(), s.mode);
        for (const Change &c : changes) {
            const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h) +
                                      (s.mode == ScaleMode::Fit ? " fit, " : " integer, ") + c.what;
            c.apply(g);
            const std::vector<Rect> parts =
                frame.present(g.app.form(), screen.surface.get(), s.mode);
            GameFrame whole;
            whole.present(g.app.form(), fresh.surface.get(), s.mode);
            EXPECT_EQ(screen.differenceFrom(fresh), "") << where;
            if (std::strcmp(c.what, "nothing") == 0) {
                EXPECT_TRUE(parts.empty()) << where;
            }
            if (std::strcmp(c.what, "the marker a cell on") == 0) {
                // One cell to the next: two small areas, written as one or two parts.
                int64_t area = 0;
                for (const Rect &r : parts)
                    area += int64_t{r.w} * r.h;
                const double f = frame.view().w / 800.0;
                EXPECT_LE(area, static_cast<int64_t>((2 * 17 * 17) * f * f) + 64 * 64) << where;
                EXPECT_FALSE(parts.empty()) << where;
            }
        }
    }
}

// Drawn ahead, with no screen at hand: what was drawn reaches the screen at the next present,
// the first one or any later one, as a frame drawn anew at that present would show it.
TEST_F(Frame, WhatIsDrawnAheadReachesTheNextPresent) {
    struct Case {
        const char *what;
        bool presentedBefore;
        std::function<void(test::Game &)> change;
    };
    const Case cases[] = {
        {"the first frame", false, [](test::Game &) {}},
        {"a panel hidden after a present", true,
         [](test::Game &g) { g.form.PanelMain.Visible = false; }},
        {"a panel moved after a present", true, [](test::Game &g) { g.form.PanelMain.Left += 7; }},
    };
    for (const Case &c : cases) {
        test::Game g;
        GameFrame frame;
        Screen screen(1024, 768), fresh(1024, 768);
        if (c.presentedBefore)
            frame.present(g.app.form(), screen.surface.get(), ScaleMode::Fit);
        c.change(g);
        frame.draw(g.app.form());
        const std::vector<Rect> parts =
            frame.present(g.app.form(), screen.surface.get(), ScaleMode::Fit);
        EXPECT_FALSE(parts.empty()) << c.what;
        GameFrame whole;
        whole.present(g.app.form(), fresh.surface.get(), ScaleMode::Fit);
        EXPECT_EQ(screen.differenceFrom(fresh), "") << c.what;
        EXPECT_TRUE(frame.present(g.app.form(), screen.surface.get(), ScaleMode::Fit).empty())
            << c.what << ": written once";
    }
}

// The scene itself: a marker's move gives back its old and its new place, a still frame
// nothing, and a hidden control the place it covered.
TEST_F(Frame, TheSceneReportsTheAreasThatChanged) {
    test::Game g;
    withLevelOne(g);
    g.clickOn(g.form.buttnew);
    ASSERT_TRUE(g.form.musyta.Enabled) << "level 1 did not start";
    test::Canvas canvas(800, 600);
    ASSERT_EQ(canvas.update(g.app.form()), (std::vector<Rect>{{0, 0, 800, 600}}));
    EXPECT_TRUE(canvas.update(g.app.form()).empty());
    Image &m = g.form.marker;
    m.Left = 30;
    m.Top = 24;
    canvas.update(g.app.form());
    m.Left = 300;
    m.Top = 240;
    int mx = 0, my = 0;
    absolutePosition(m, mx, my);
    const std::vector<Rect> parts = canvas.update(g.app.form());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], (Rect{mx - 270, my - 216, m.Width, m.Height}));
    EXPECT_EQ(parts[1], (Rect{mx, my, m.Width, m.Height}));
    m.Visible = false;
    EXPECT_EQ(canvas.update(g.app.form()), (std::vector<Rect>{{mx, my, m.Width, m.Height}}));
    canvas.scene().invalidate();
    EXPECT_EQ(canvas.update(g.app.form()), (std::vector<Rect>{{0, 0, 800, 600}}));
}

// A redraw looks only at the controls marked changed. Driven through a game (moves, builds, a
// minute of the computer's play with its shots, a question, the pause and its notice taken out
// of the tree), after every step the records the renderer keeps agree with a compare of every
// control, and the frame drawn in parts is the frame drawn whole.
TEST_F(Frame, TheMarksLeadTheRedrawToEveryChange) {
    test::Game g;
    withLevelOne(g);
    std::optional<Session> session(std::in_place, g.form, Settings{}, Settings{},
                                   std::filesystem::path{});
    const Control &form = g.app.form();
    test::Canvas parts(800, 600), whole(800, 600);
    parts.update(form);
    int steps = 0;
    const auto check = [&](const std::string &what) {
        ++steps;
        parts.update(form);
        const std::vector<const Control *> missed = parts.scene().unrecordedChanges(form);
        EXPECT_TRUE(missed.empty())
            << what << ": " << missed.size() << " missed, first "
            << (missed.empty() || !missed[0] ? "a record left behind" : missed[0]->Name);
        whole.draw(form); // another renderer: it compares everything and leaves the marks alone
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (parts.at(x, y) != whole.at(x, y)) {
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " differs";
                    return;
                }
    };
    struct Step {
        const char *what;
        std::function<void()> apply;
    };
    const Step opening[] = {
        {"New Game", [&] { g.clickOn(g.form.buttnew); }},
        {"a wall chosen", [&] { g.clickOn(g.form.buttwall); }},
        {"a question shown", [&] { g.clickOn(g.form.buttsave); }},
        {"and answered", [&] { g.clickOn(g.form.buttno); }},
        {"paused", [&] { g.app.keyDown(kKeyP); }},
        {"resumed", [&] { g.app.keyDown(kKeyP); }},
        {"muted", [&] { g.app.keyDown(kKeyM); }},
        {"a panel moved as a control in it shows",
         [&] {
             g.form.Panel1.Left += 7;
             g.form.panelq.Visible = true;
         }},
        {"and moved back as it hides",
         [&] {
             g.form.Panel1.Left -= 7;
             g.form.panelq.Visible = false;
         }},
    };
    for (const Step &s : opening) {
        s.apply();
        check(s.what);
    }
    ASSERT_TRUE(g.form.musyta.Enabled) << "level 1 did not start";
    // The marker over every part of the player's half, a click now and then, and the
    // computer's play between.
    for (int i = 0; i < 240; ++i) {
        const int x = 8 + (i * 37) % 380, y = 8 + (i * 53) % 460;
        g.moveOver(g.form.musyta, x, y);
        check("the marker at " + std::to_string(x) + "," + std::to_string(y));
        if (i % 7 == 0) {
            g.clickOn(g.form.musyta, x, y);
            check("a click at " + std::to_string(x) + "," + std::to_string(y));
        }
        g.advance(250);
        check("play until " + std::to_string((i + 1) * 250) + " ms");
    }
    g.app.keyDown(kKeyP);
    check("paused again");
    session.reset(); // the pause's cover and notice leave the tree, shown
    check("the session's controls taken out");
    EXPECT_GT(steps, 500);
}

} // namespace
