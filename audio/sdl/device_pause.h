// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the sound device plays and when it is paused. The device is opened once, at start, and
// kept for the whole run: it plays while the mix sounds and is paused while it is silent (no
// voice playing, or the game paused), so that a sound server never sees the game's stream come
// and go. Everything but blockMixed() runs on the game's thread: the game's own operations wake
// the device (AudioOutput's wake handler), and the device's callback, finding the mix silent,
// asks the game's thread to pause it (blockMixed() returning true once).
#include "audio/audio_output.h"

#include <atomic>

namespace kv {

// What the pausing needs of a device. open() leaves it paused; no mixing happens while it is
// paused, nor after close().
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    virtual bool open() = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void close() = 0;
};

class DevicePause {
  public:
    DevicePause(SoundDevice &device, const AudioOutput &output)
        : device_(device), output_(output) {}

    // Opens the device, paused; false if it cannot (the game then stays silent).
    bool start();
    // Plays the device if the mix sounds, pauses it if it is silent.
    void settle();
    // Closes the device if it is open.
    void stop();
    // From the device's callback, after each block mixed: true the first time the mix is found
    // silent since the device last began to play, for the game's thread to be asked to settle().
    bool blockMixed();

    bool open() const { return open_; }
    bool playing() const { return playing_; }

  private:
    SoundDevice &device_;
    const AudioOutput &output_;
    bool open_ = false;
    bool playing_ = false;
    std::atomic<bool> restAsked_{false};
};

} // namespace kv
