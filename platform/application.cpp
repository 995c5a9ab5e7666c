#include "platform/application.h"

#include <exception>

namespace kv {

Application::Application(Host& host) : host_(host), timers_(host) {
    form_.Color = rgba(0, 0, 0);
}

void Application::dispatch(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& e) {
        host_.showMessage(e.what());
    } catch (...) {
        host_.showMessage("Unknown error");
    }
}

void Application::mouseMove(int x, int y) {
    int lx = 0, ly = 0;
    Control* c = hitTest(form_, x, y, lx, ly);
    host_.setCursor(c ? c->Cursor : CursorKind::Default);
    if (c && c->OnMouseMove) {
        auto h = c->OnMouseMove;
        dispatch([&] { h(lx, ly); });
    }
}

void Application::mouseDown(int x, int y) {
    int lx = 0, ly = 0;
    pressed_ = hitTest(form_, x, y, lx, ly);
}

void Application::mouseUp(int x, int y) {
    int lx = 0, ly = 0;
    Control* c = hitTest(form_, x, y, lx, ly);
    Control* p = pressed_;
    pressed_ = nullptr;
    if (c && c == p && c->OnClick) {
        auto h = c->OnClick; // the handler may change the tree
        dispatch(h);
    }
}

void Application::keyDown(int key) {
    if (OnKeyDown) dispatch([&] { OnKeyDown(key); });
}

void Application::resize(int w, int h) {
    form_.Width = w;
    form_.Height = h;
    if (OnResize) dispatch(OnResize);
}

void Application::activate() {
    if (OnActivate) dispatch(OnActivate);
}

void Application::deactivate() {
    if (OnDeactivate) dispatch(OnDeactivate);
}

void Application::runDueTimers() {
    // Bounded, so that a timer with a tiny interval cannot starve the event loop.
    for (int guard = 0; guard < 64 && !closed_; ++guard) {
        const int64_t now = host_.nowMs();
        Timer* t = timers_.nextDue(now);
        if (!t) break;
        timers_.markFired(*t, now);
        auto h = t->OnTimer;
        dispatch(h);
    }
}

void advanceClock(Application& app, VirtualClock& clock, int64_t ms) {
    const int64_t target = clock.now + ms;
    while (!app.closed()) {
        const int64_t d = app.timers().nextDeadline();
        if (d < 0 || d > target) break;
        if (d > clock.now) clock.now = d;
        Timer* t = app.timers().nextDue(clock.now);
        if (!t) break;
        app.timers().markFired(*t, clock.now);
        auto h = t->OnTimer;
        app.dispatch(h);
    }
    clock.now = target;
}

} // namespace kv
