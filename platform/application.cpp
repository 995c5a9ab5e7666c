// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application.h"

#include "platform/file_read.h"

#include <exception>

namespace kv {

Application::Application(Host &host) : host_(host), timers_(host) {
    form_.Color = rgba(0, 0, 0);
    form_.add(box_.Box);
    box_.OK.OnClick = [this] { closeMessage(); };
}

void Application::dispatch(const std::function<void()> &handler) {
    if (!handler)
        return;
    try {
        handler();
    } catch (const FileError &e) {
        reportFileError(e.file(), e.reason());
        showMessage(e.what());
    } catch (const std::exception &e) {
        showMessage(e.what());
    } catch (...) {
        showMessage("Unknown error");
    }
}

void Application::reportFileError(const std::string &file, const std::string &reason) {
    host_.reportCause(std::string("kelvarn: ") + file + ": " + reason);
}

void Application::showMessage(const std::string &text, std::function<void()> onClose) {
    host_.messageRaised(text);
    if (!host_.hasWindow()) {
        host_.showMessage(text);
        dispatch(onClose);
        return;
    }
    messages_.push_back(PendingMessage{text, std::move(onClose)});
    if (messages_.size() == 1)
        openFrontMessage();
}

void Application::openFrontMessage() {
    box_.setText(messages_.front().text);
    box_.centreIn(form_.Width, form_.Height);
    // Above whatever the window gained since the last box.
    form_.bringToFront(box_.Box);
    box_.Box.Visible = true;
}

void Application::closeMessage() {
    if (messages_.empty())
        return;
    std::function<void()> onClose = std::move(messages_.front().onClose);
    messages_.pop_front();
    box_.Box.Visible = false;
    pressed_ = nullptr; // a press on this box's OK must not click the next box's
    // The next box opens first, so that one raised by onClose waits behind it.
    if (!messages_.empty())
        openFrontMessage();
    dispatch(onClose);
}

Control *Application::mouseTarget(int x, int y, int &lx, int &ly) {
    if (!messageOpen())
        return hitTest(form_, x, y, lx, ly);
    int bx = 0, by = 0;
    absolutePosition(*box_.Box.Parent, bx, by);
    return hitTest(box_.Box, x - bx, y - by, lx, ly);
}

void Application::mouseMove(int x, int y) {
    runDueTimers(); // an input never overtakes a timer that is due
    if (OnPointerMove)
        dispatch([&] { OnPointerMove(x, y); });
    int lx = 0, ly = 0;
    Control *c = mouseTarget(x, y, lx, ly);
    host_.setCursor(c ? c->Cursor : CursorKind::Default);
    if (c && c->OnMouseMove) {
        auto h = c->OnMouseMove;
        if (OnInput)
            OnInput(c, false, lx, ly);
        dispatch([&] { h(lx, ly); });
        if (OnInputDone)
            OnInputDone();
    }
}

void Application::mouseLeave() {
    if (OnPointerMove)
        dispatch([&] { OnPointerMove(-1, -1); });
}

void Application::mouseDown(int x, int y) {
    runDueTimers();
    int lx = 0, ly = 0;
    pressed_ = mouseTarget(x, y, lx, ly);
}

void Application::mouseUp(int x, int y) {
    runDueTimers();
    int lx = 0, ly = 0;
    Control *c = mouseTarget(x, y, lx, ly);
    Control *p = pressed_;
    pressed_ = nullptr;
    if (c && c == p && c->OnClick) {
        auto h = c->OnClick; // the handler may change the tree
        if (OnInput)
            OnInput(c, true, lx, ly);
        dispatch(h);
        if (OnInputDone)
            OnInputDone();
    }
}

void Application::keyDown(int key) {
    runDueTimers();
    if (messageOpen()) {
        // The box has the keyboard: Return, Space and Escape close it, and nothing reaches the
        // window, so Escape here does not close the game.
        if (key == kKeyReturn || key == kKeySpace || key == kKeyEscape)
            closeMessage();
        return;
    }
    if (OnKeyDown) {
        if (OnInput)
            OnInput(nullptr, false, key, 0);
        dispatch([&] { OnKeyDown(key); });
        if (OnInputDone)
            OnInputDone();
    }
}

void Application::resize(int w, int h) {
    form_.Width = w;
    form_.Height = h;
    box_.centreIn(w, h);
    if (OnResize)
        dispatch(OnResize);
}

void Application::activate() {
    if (OnActivate)
        dispatch(OnActivate);
}

void Application::deactivate() {
    runDueTimers(); // a pause that follows holds what the timers had left at this moment
    if (OnDeactivate)
        dispatch(OnDeactivate);
}

void Application::runDueTimers() {
    // Each timer fires at its deadline on the timers' clock, however late the loop woke, so
    // that the game's timers run as they do on a replay's clock. A loop that stood still far
    // longer than that (a stopped program, a sleeping machine) does not make them catch up:
    // the time lost is skipped, as though the game had been paused over it: the timer that
    // was due fires now, once, and every timer goes on with the time it had left.
    const int64_t now = host_.nowMs();
    if (const int64_t d = timers_.nextDeadline(); d >= 0 && now - d > kClockSkipMs) {
        timers_.skip(now - d);
        if (OnClockSkipped)
            OnClockSkipped(d - 1, now - 1);
    }
    // Bounded, so that a timer with a tiny interval cannot starve the event loop.
    for (int guard = 0; guard < 64 && !closed_; ++guard) {
        Timer *t = timers_.nextDue(host_.nowMs());
        if (!t)
            break;
        auto h = t->OnTimer;
        timers_.fire(*t, [&] { dispatch(h); });
    }
}

void advanceClock(Application &app, VirtualClock &clock, int64_t ms) {
    const int64_t target = clock.now + ms;
    // As the event loop does, on a clock that wakes exactly at each deadline.
    while (!app.closed()) {
        const int64_t d = app.timers().nextDeadline();
        if (d < 0 || d > target)
            break;
        if (d > clock.now)
            clock.now = d;
        app.runDueTimers();
    }
    clock.now = target;
}

} // namespace kv
