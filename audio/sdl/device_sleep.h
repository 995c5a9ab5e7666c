// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the sound device runs, rests and sleeps. A running device mixes the voices; once the mix is
// silent it is paused at once, and after a while of silence closed (for the game, at once),
// because a paused device still wakes its thread once a block to write silence. A sound asked
// for while it is closed opens it again; the voices stand still until the device runs, so the
// sound is heard from its first sample, only as late as the open makes it.
//
// All of it runs on one worker thread, never on the game's: opening a device takes a
// millisecond or more. The worker calls step() whenever it is woken (a sound asked for, a silent
// block mixed) and when the time step() gave it comes.
#include <atomic>
#include <chrono>

namespace kv {

// What the sleep needs of a device. open() leaves the device paused; close() may return before the
// device is gone, but no mixing happens after it, and an open() right after it gives a new
// device. Every call comes from the worker, one at a time.
class SleepyDevice {
  public:
    virtual ~SleepyDevice() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual void setPaused(bool paused) = 0;
};

class DeviceSleep {
  public:
    using Clock = std::chrono::steady_clock;
    enum class Stage { Closed, Paused, Running };

    DeviceSleep(SleepyDevice &device, Clock::duration closeAfter)
        : device_(device), closeAfter_(closeAfter) {}

    // Does to the device what `silent` (the mix would give nothing but silence) asks for at
    // `now`: pauses, resumes, closes (with no rest to wait, in the same step as the pause), or
    // opens and resumes. Returns when to step again without
    // being woken, Clock::time_point::max() when only a wake-up can change anything. A failed
    // open is tried again at the next step, which the next sound asked for brings.
    Clock::time_point step(bool silent, Clock::time_point now);
    // Opens the device, paused, as a step does for a sound; false if it cannot.
    bool start(Clock::time_point now);
    // Closes the device if it is open.
    void stop();

    Stage stage() const { return stage_.load(); }
    // Whether the last open failed; cleared by one that works.
    bool openFailed() const { return openFailed_; }

  private:
    SleepyDevice &device_;
    const Clock::duration closeAfter_;
    std::atomic<Stage> stage_{Stage::Closed};
    Clock::time_point pausedAt_{};
    bool openFailed_ = false;
};

} // namespace kv
