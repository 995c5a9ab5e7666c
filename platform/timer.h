// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timers driven by a clock. They fire on the UI thread from the event loop only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
};

class TimerSet;

class Timer {
  public:
    Timer(TimerSet &set, std::string name, int intervalMs);
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;
    ~Timer();

    std::string Name;
    std::function<void()> OnTimer;

    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }
    // Enabling a stopped timer starts its countdown; enabling a running one changes nothing.
    void setEnabled(bool on);
    // A new interval restarts the countdown of a running timer.
    void setInterval(int ms);
    // While the set runs: when the timer fires next. While it is paused: the time left, counted
    // from the moment it resumes.
    int64_t deadline() const;

  private:
    friend class TimerSet;
    void restart(); // a new countdown of the whole interval
    TimerSet &set_;
    int interval_;
    bool enabled_ = false;
    int64_t deadline_ = 0;  // while the set runs
    int64_t remaining_ = 0; // while the set is paused
    uint64_t order_ = 0;
};

class TimerSet {
  public:
    explicit TimerSet(const Clock &clock) : clock_(clock) {}
    const Clock &clock() const { return clock_; }

    // The earliest deadline of an enabled timer, or -1 if none runs.
    int64_t nextDeadline() const;
    // The enabled timer with the earliest deadline not later than `now` (creation order breaks
    // ties), or nullptr.
    Timer *nextDue(int64_t now) const;
    // Marks the timer as fired at `now` and schedules its next deadline.
    void markFired(Timer &t, int64_t now);

    // The timers' clock: the time of the timer being fired while its handler runs (its
    // deadline, however late the event loop came to it), the clock's time otherwise. A timer
    // started or paused in a handler counts from here, so that a game's timers run alike in
    // the window and in a replay, where the clock wakes exactly at each deadline.
    int64_t now() const { return firing_ >= 0 ? firing_ : clock_.nowMs(); }
    // Runs `handler` as timer `t`'s event at its deadline, then schedules the next one.
    template <class F> void fire(Timer &t, F &&handler) {
        const int64_t at = t.deadline_;
        markFired(t, at);
        const int64_t outer = firing_;
        firing_ = at;
        struct Restore {
            TimerSet &s;
            int64_t v;
            ~Restore() { s.firing_ = v; }
        } restore{*this, outer};
        handler();
    }
    // Every running timer's deadline moves on by `ms`: the clock lost that time (the program
    // stood still) and the timers go on as if paused over it.
    void skip(int64_t ms);

    // Pausing stops every timer of the set where it stands: none is due while paused, and a
    // timer enabled or given a new interval meanwhile waits its whole interval from the resume.
    // Resuming runs each enabled timer on with the time it had left. Enabled flags and
    // intervals stay as they are, so the game's own rules see no difference.
    void pause();
    void resume();
    bool paused() const { return paused_; }

  private:
    friend class Timer;
    const Clock &clock_;
    std::vector<Timer *> timers_;
    uint64_t created_ = 0;
    bool paused_ = false;
    int64_t firing_ = -1;
};

} // namespace kv
