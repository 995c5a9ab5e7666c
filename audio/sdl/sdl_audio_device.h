// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's sound output for an AudioOutput: an SDL audio device whose callback mixes the
// voices. Without a usable device the game runs silently; the voices keep their state.
//
// Once the mix is silent the device is closed, so that the game does not wake up many times a
// second to write silence; the first sound asked for opens a new one, on a thread of its own
// (device_sleep.h). Closing waits for the device's own thread (tens of milliseconds, more with
// a sound server), so it is done on another thread still, and a sound asked for meanwhile
// opens its device at once: for that moment two are open, the old one paused.
#include "audio/audio_output.h"
#include "audio/sdl/device_sleep.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace kv {

class SdlAudioDevice : private SleepyDevice {
  public:
    // How long the device stays open, paused, after the mix fell silent: not at all. A paused
    // device still wakes its thread once a block (43 times a second) to write silence, which
    // costs more than closing it and opening a new one for the next sound, and a new device
    // plays a sound sooner than a paused one wakes.
    static constexpr auto kCloseAfter = std::chrono::seconds(0);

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
    // Closes the devices handed to it, one after the other, until told to stop with none left.
    void closeHanded();
    // Waits until every device handed to the closer is closed; false if none was.
    bool waitForCloses();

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

    std::mutex closeMutex_;
    std::condition_variable closeSignal_, closedSignal_;
    std::vector<uint32_t> toClose_;
    int closing_ = 0; // handed to the closer and not yet closed
    bool closerStopping_ = false;
    std::thread closer_;
};

} // namespace kv
