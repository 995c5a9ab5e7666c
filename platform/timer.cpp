// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/timer.h"

#include <algorithm>

namespace kv {

// Keeps the countdowns of a set of timers and finds which is due next. Each timer enters itself in
// the set's list and leaves it when destroyed, so the set must outlive its timers. A countdown is
// an absolute deadline while the set runs and the time left while it is paused; pause() and
// resume() convert one into the other.
Timer::Timer(TimerSet &set, std::string name, int intervalMs)
    : Name(std::move(name)), set_(set), interval_(intervalMs) {
    order_ = set_.created_++;
    set_.timers_.push_back(this);
}

Timer::~Timer() {
    auto &v = set_.timers_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Timer::restart() {
    if (set_.paused_)
        remaining_ = interval_;
    else
        deadline_ = set_.now() + interval_;
}

void Timer::setEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on)
        restart();
}

void Timer::setInterval(int ms) {
    if (ms == interval_)
        return;
    interval_ = ms;
    if (enabled_)
        restart();
}

int64_t Timer::deadline() const {
    return set_.paused_ ? remaining_ : deadline_;
}

void TimerSet::pause() {
    if (paused_)
        return;
    const int64_t now = this->now();
    // At 400, a deadline of 1000 leaves 600; resuming at 5000 makes it 5600. An overdue timer
    // keeps 0 and is due at once on resuming.
    for (Timer *t : timers_)
        if (t->enabled_)
            t->remaining_ = std::max<int64_t>(0, t->deadline_ - now);
    paused_ = true;
}

void TimerSet::resume() {
    if (!paused_)
        return;
    const int64_t now = this->now();
    for (Timer *t : timers_)
        if (t->enabled_)
            t->deadline_ = now + t->remaining_;
    paused_ = false;
}

int64_t TimerSet::nextDeadline() const {
    if (paused_)
        return -1;
    int64_t best = -1;
    for (const Timer *t : timers_)
        if (t->enabled_ && (best < 0 || t->deadline_ < best))
            best = t->deadline_;
    return best;
}

Timer *TimerSet::nextDue(int64_t now) const {
    if (paused_)
        return nullptr;
    Timer *best = nullptr;
    for (Timer *t : timers_) {
        if (!t->enabled_ || t->deadline_ > now)
            continue;
        if (!best || t->deadline_ < best->deadline_ ||
            (t->deadline_ == best->deadline_ && t->order_ < best->order_))
            best = t;
    }
    return best;
}

// A paused set needs no shift: resume() counts the time left from its own reading of the clock.
void TimerSet::skip(int64_t ms) {
    if (paused_)
        return;
    for (Timer *t : timers_)
        if (t->enabled_)
            t->deadline_ += ms;
}

// An interval of 0 or less counts as 1 ms: the deadline must pass `now`, or nextDue(now) could
// return this timer endlessly.
void TimerSet::markFired(Timer &t, int64_t now) {
    // The next countdown starts when this one fired (fire(): at its deadline). A loop that
    // comes very late skips the time lost instead of piling events up (runDueTimers).
    t.deadline_ = now + std::max(1, t.interval_);
}

} // namespace kv
