// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The computer's sound output for an AudioOutput: one SDL audio device, opened at start and kept
// for the whole run, whose callback mixes the voices. It is paused with SDL_PauseAudioDevice
// while the mix is silent (device_pause.h); no thread of the game's own is involved. Without a
// usable device the game runs silently; the voices keep their state.
#include "audio/audio_output.h"
#include "audio/sdl/device_pause.h"

#include <cstdint>
#include <vector>

struct _SDL_AudioStream;

namespace kv {

class SdlAudioDevice : private SoundDevice {
  public:
    // The device's rate: a library at another rate is converted to it by SDL's audio stream.
    static constexpr int kDeviceRate = kSampleRate;

    // Starts SDL's audio subsystem and a device for `output`, which must outlive this object.
    explicit SdlAudioDevice(AudioOutput &output);
    // Closes the device (no callback runs after this returns) and stops the audio subsystem.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice &) = delete;
    SdlAudioDevice &operator=(const SdlAudioDevice &) = delete;

    // Whether a device could be opened at start; without one the game stays silent.
    bool isOpen() const { return pause_.open(); }
    bool playing() const { return pause_.playing(); }
    // Plays or pauses the device as the mix asks; the event loop calls it after the events it
    // handles, among them the one the callback sends when it finds the mix silent.
    void settle() { pause_.settle(); }

  private:
    static void callback(void *self, uint8_t *stream, int bytes);
    void fill(int16_t *out, int frames);
    bool open() override;
    void setPaused(bool paused) override;
    void close() override;

    AudioOutput &output_;
    bool subsystem_ = false;
    uint32_t device_ = 0;
    uint32_t restEvent_ = 0; // the SDL event type that wakes the game's loop to pause
    DevicePause pause_;
    // Used by the callback alone: a library at another rate is mixed at its own rate and
    // converted here.
    _SDL_AudioStream *stream_ = nullptr;
    int streamRate_ = 0;
    std::vector<int16_t> mixed_;
};

} // namespace kv
