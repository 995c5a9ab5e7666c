#pragma once
// The application object: the root of the control tree, the timers, event dispatch with the
// default error box, and the mouse routing rule.
#include "platform/control.h"
#include "platform/host.h"
#include "platform/timer.h"

#include <functional>
#include <string>

namespace kv {

inline const char* const kAppTitle = "Kelvarn";

class Application {
public:
    explicit Application(Host& host);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Host& host() { return host_; }
    TimerSet& timers() { return timers_; }
    // The window's client area; its Width and Height are the window's size.
    Panel& form() { return form_; }

    // Window events, handed in by the backend.
    std::function<void()> OnActivate;
    std::function<void()> OnResize;
    std::function<void(int key)> OnKeyDown;
    // The window was minimised or lost the keyboard focus.
    std::function<void()> OnDeactivate;

    // Runs a handler; a failure that escapes it is shown in the default error box and the
    // program goes on.
    void dispatch(const std::function<void()>& handler);

    // Mouse in window coordinates.
    void mouseMove(int x, int y);
    void mouseDown(int x, int y);
    void mouseUp(int x, int y);
    // A click: press and release at one point.
    void click(int x, int y) { mouseDown(x, y); mouseUp(x, y); }
    void keyDown(int key);
    void resize(int w, int h);
    void activate();
    void deactivate();

    // Fires every timer whose deadline has come, in deadline order, each as its own event.
    void runDueTimers();

    void close() { closed_ = true; }
    bool closed() const { return closed_; }


private:
    Host& host_;
    TimerSet timers_;
    Panel form_{"MainForm"};
    Control* pressed_ = nullptr;
    bool closed_ = false;
};

// A clock that only moves when told to.
class VirtualClock : public Host {
public:
    int64_t nowMs() const override { return now; }
    int64_t now = 0;
};

// Host for tests: a virtual clock and a record of the message boxes shown.
class HeadlessHost : public VirtualClock {
public:
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void setCursor(CursorKind k) override { cursor = k; }
    std::vector<std::string> messages;
    CursorKind cursor = CursorKind::Default;
};

// Moves the virtual clock forward by `ms`, firing every timer at its own deadline in order.
void advanceClock(Application& app, VirtualClock& clock, int64_t ms);

} // namespace kv
