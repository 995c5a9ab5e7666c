// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's sound output for an AudioOutput: an SDL audio device whose callback mixes the
// voices. Without a usable device the game runs silently; the voices keep their state.
//
// While the mix is silent the device is paused, so that the game does not wake up to mix
// silence many times a second; the first sound started wakes it again.
#include "audio/audio_output.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kv {

class SdlAudioDevice {
  public:
    // Starts SDL's audio subsystem and a device playing `output`, which must outlive this object.
    explicit SdlAudioDevice(AudioOutput &output);
    // Stops the device (no callback runs after this returns) and the audio subsystem.
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice &) = delete;
    SdlAudioDevice &operator=(const SdlAudioDevice &) = delete;

    bool isOpen() const { return device_ != 0; }
    // Whether the device is paused (it is only while the mix is silent).
    bool asleep() const;

  private:
    static void callback(void *self, uint8_t *stream, int bytes);
    // Runs on a thread of its own: pauses the device once the callback has found the mix silent.
    void sleeper();
    // On the game's thread, after an operation that may have started a sound.
    void wake();

    AudioOutput &output_;
    bool subsystem_ = false;
    uint32_t device_ = 0;

    // Pausing and resuming the device happen under this lock, each after checking the mix, so a
    // sound started while the device falls asleep always wakes it.
    mutable std::mutex sleepMutex_;
    std::condition_variable sleepSignal_;
    std::atomic<bool> silentSeen_{false}; // the callback mixed a silent block
    bool asleep_ = false;
    bool stopping_ = false;
    std::thread sleeper_;
};

} // namespace kv
