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
};

} // namespace kv
