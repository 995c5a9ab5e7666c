// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sdl/device_sleep.h"

namespace kv {

DeviceSleep::Clock::time_point DeviceSleep::step(bool silent, Clock::time_point now) {
    constexpr auto untilWoken = Clock::time_point::max();
    switch (stage_.load()) {
    case Stage::Closed:
        if (silent || !start(now))
            return untilWoken;
        // Resumed before the new device's thread has written its first block of silence, so the
        // sound is in that block.
        device_.setPaused(false);
        stage_ = Stage::Running;
        return untilWoken;
    case Stage::Paused:
        if (!silent) {
            device_.setPaused(false);
            stage_ = Stage::Running;
            return untilWoken;
        }
        if (now - pausedAt_ < closeAfter_)
            return pausedAt_ + closeAfter_;
        device_.close();
        stage_ = Stage::Closed;
        return untilWoken;
    case Stage::Running:
        // Silent, the mix leaves every voice as it is: pausing now loses nothing.
        if (!silent)
            return untilWoken;
        device_.setPaused(true);
        if (closeAfter_ <= Clock::duration::zero()) {
            device_.close();
            stage_ = Stage::Closed;
            return untilWoken;
        }
        stage_ = Stage::Paused;
        pausedAt_ = now;
        return now + closeAfter_;
    }
    return untilWoken;
}

bool DeviceSleep::start(Clock::time_point now) {
    openFailed_ = !device_.open();
    if (openFailed_)
        return false;
    stage_ = Stage::Paused;
    pausedAt_ = now;
    return true;
}

void DeviceSleep::stop() {
    if (stage_.load() != Stage::Closed)
        device_.close();
    stage_ = Stage::Closed;
}

} // namespace kv
