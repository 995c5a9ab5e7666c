// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's sound output for an AudioOutput: an SDL audio device whose callback mixes the
// voices. Without a usable device the game runs silently; the voices keep their state.
//
// While the mix is silent the device is paused, and after a second of silence closed, so that
// the game does not wake up many times a second to write silence; the first sound asked for
// opens it again, on a thread of its own (device_sleep.h).
#include "audio/audio_output.h"
#include "audio/sdl/device_sleep.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kv {

class SdlAudioDevice : private SleepyDevice {
  public:
    // How long the device stays open, paused, after the mix fell silent: long enough that a
    // shot and the sounds of its impact reopen nothing, short enough that a paused device, which
    // still wakes its thread once a block, costs little between the computer's sounds.
    static constexpr auto kCloseAfter = std::chrono::seconds(1);

    // Starts SDL's audio subsystem and a device playing `output`, which must outlive this object.
    explicit SdlAudioDevice(AudioOutput &output,
                            DeviceSleep::Clock::duration closeAfter = kCloseAfter);
    // Stops the device (no callback runs after this returns) and the audio subsystem.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice &) = delete;
    SdlAudioDevice &operator=(const SdlAudioDevice &) = delete;

    // Whether a device could be opened at start; without one the game stays silent.
    bool isOpen() const { return worker_.joinable(); }
    // Closed, paused or running; only a running device plays (and moves the voices on).
    DeviceSleep::Stage stage() const { return sleep_.stage(); }

  private:
    static void callback(void *self, uint8_t *stream, int bytes);
    bool open() override;
    void close() override;
    void setPaused(bool paused) override;
    // Wakes the worker to look at the mix again.
    void poke();
    void work();

    AudioOutput &output_;
    bool subsystem_ = false;
    uint32_t device_ = 0; // only the worker changes it, and the constructor before it starts
    bool failureShown_ = false;
    DeviceSleep sleep_;

    std::mutex mutex_;
    std::condition_variable signal_;
    bool poked_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace kv
