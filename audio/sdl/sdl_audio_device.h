#pragma once
// The computer's sound output for an AudioOutput: an SDL audio device whose callback mixes the
// voices. Without a usable device the game runs silently; the voices keep their state.
#include "audio/audio_output.h"

#include <cstdint>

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

  private:
    static void callback(void *self, uint8_t *stream, int bytes);

    AudioOutput &output_;
    bool subsystem_ = false;
    uint32_t device_ = 0;
};

} // namespace kv
