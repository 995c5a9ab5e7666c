// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sdl/device_pause.h"

namespace kv {

bool DevicePause::start() {
    // After a failed open, another call tries again; an open device is left alone.
    if (!open_)
        open_ = device_.open();
    return open_;
}

void DevicePause::settle() {
    if (!open_)
        return;
    const bool sounds = !output_.silent();
    if (sounds == playing_)
        return;
    if (sounds)
        restAsked_ = false; // before the callback can run again
    device_.setPaused(!sounds);
    playing_ = sounds;
}

void DevicePause::stop() {
    if (open_)
        device_.close();
    open_ = playing_ = false;
}

bool DevicePause::blockMixed() {
    // The flag is set only when the mix is silent, so blocks with sound do not use up the one
    // request.
    return output_.silent() && !restAsked_.exchange(true);
}

} // namespace kv
