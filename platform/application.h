// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: the root of the control tree, the timers, event dispatch with the
// default error box, the game's message boxes, and the mouse routing rule.
#include "platform/control.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/timer.h"

#include <deque>
#include <functional>
#include <string>

namespace kv {

class Application {
  public:
    // How late the loop may come to a timer before the time lost is skipped (runDueTimers).
    static constexpr int64_t kClockSkipMs = 1000;

    explicit Application(Host &host);
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    Host &host() { return host_; }
    TimerSet &timers() { return timers_; }
    // The window's client area; its Width and Height are the window's size.
    Panel &form() { return form_; }

    // Window events, handed in by the backend.
    std::function<void()> OnActivate;
    std::function<void()> OnResize;
    std::function<void(int key)> OnKeyDown;
    // The window was minimised or lost the keyboard focus.
    std::function<void()> OnDeactivate;
    // Every pointer move in window coordinates, before it is routed to a control: for what
    // follows the pointer wherever it goes (tips), whichever control lies beneath it.
    std::function<void(int x, int y)> OnPointerMove;

    // Every input the mouse or the keyboard brings to a handler, told before and after the
    // handler runs: the control that takes a move or a click (nullptr for a key) and the point
    // within it (for a key, x is its code). For the replay recorder.
    std::function<void(Control *c, bool click, int x, int y)> OnInput;
    std::function<void()> OnInputDone;
    // The event loop came so late to a deadline (the program stood still) that the timers'
    // clock skipped the time lost: from `from` to `to`, as if the timers were paused over it.
    std::function<void(int64_t from, int64_t to)> OnClockSkipped;

    // Runs a handler; a failure that escapes it is shown in the default error box and the
    // program goes on.
    void dispatch(const std::function<void()> &handler);
    // Reports why `file` could not be used on the host's cause line.
    void reportFileError(const std::string &file, const std::string &reason);

    // The modal message box, drawn over everything in the window. It does not stop the
    // program: the handler that raised it runs to its end, the timers keep firing and the
    // window keeps drawing. While it is open the mouse reaches only the box, and the keys
    // only close it (Return, Space, Escape). A box raised while one is open waits its turn.
    // `onClose` runs as an event of its own once the box is closed. Before the host has a
    // window, the host's own box shows the text instead.
    void showMessage(const std::string &text, std::function<void()> onClose = {});
    bool messageOpen() const { return !messages_.empty(); }
    // The open box (hidden while none is open).
    const MessageBox &messageBox() const { return box_; }
    // Closes the open box, as its OK button does.
    void closeMessage();

    // Mouse in window coordinates.
    void mouseMove(int x, int y);
    void mouseDown(int x, int y);
    void mouseUp(int x, int y);
    // The pointer left the window: what follows it (tips) lets go, as for a move off the window.
    void mouseLeave();
    // A click: press and release at one point.
    void click(int x, int y) {
        mouseDown(x, y);
        mouseUp(x, y);
    }
    void keyDown(int key);
    void resize(int w, int h);
    void activate();
    void deactivate();

    // Fires every timer whose deadline has come, in deadline order, each as its own event.
    void runDueTimers();

    void close() { closed_ = true; }
    bool closed() const { return closed_; }

  private:
    struct PendingMessage {
        std::string text;
        std::function<void()> onClose;
    };
    void openFrontMessage();
    // The control under the mouse: only the box's while one is open.
    Control *mouseTarget(int x, int y, int &lx, int &ly);

    Host &host_;
    TimerSet timers_;
    Panel form_{"MainForm"};
    MessageBox box_;
    std::deque<PendingMessage> messages_; // the open box first, then those waiting
    Control *pressed_ = nullptr;
    bool closed_ = false;
};

// A clock that only moves when told to.
class VirtualClock : public Host {
  public:
    int64_t nowMs() const override { return now; }
    int64_t now = 0;
};

// Host for tests: a virtual clock, a window that is there from the start (unless a test says
// otherwise), and a record of the message boxes raised.
class HeadlessHost : public VirtualClock {
  public:
    bool hasWindow() const override { return window; }
    void showMessage(const std::string &text) override { outsideWindow.push_back(text); }
    void messageRaised(const std::string &text) override { messages.push_back(text); }
    void setCursor(CursorKind k) override { cursor = k; }
    void reportCause(const std::string &line) override { causes.push_back(line); }
    void filesWritten() override { ++writes; }
    bool window = true;
    std::vector<std::string> messages;      // every box raised, in order
    std::vector<std::string> outsideWindow; // those shown before there was a window
    std::vector<std::string> causes;        // the lines the real game writes to stderr
    CursorKind cursor = CursorKind::Default;
    int writes = 0; // the files the game said it wrote for the player
};

// Moves the virtual clock forward by `ms` as the event loop lives through it: woken at each
// deadline in turn, it runs the timers that are due (runDueTimers).
void advanceClock(Application &app, VirtualClock &clock, int64_t ms);

} // namespace kv
