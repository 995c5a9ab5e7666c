#include "audio/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <cstdio>

namespace kv {

SdlAudioDevice::SdlAudioDevice(AudioOutput &output) : output_(output) {
    // Sound servers show these names in their mixers; they must be set before the subsystem starts.
    SDL_SetHint(SDL_HINT_APP_NAME, "Kelvarn");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Kelvarn");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Kelvarn");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "Kelvarn: no sound (%s)\n", SDL_GetError());
        return;
    }
    subsystem_ = true;

    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512; // about 23 ms: a shot is heard with its picture
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so mix() always fills
    // mono samples at the library's rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        std::fprintf(stderr, "Kelvarn: no sound (%s)\n", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void *self, uint8_t *stream, int bytes) {
    auto *device = static_cast<SdlAudioDevice *>(self);
    device->output_.mix(reinterpret_cast<int16_t *>(stream),
                        bytes / static_cast<int>(sizeof(int16_t)));
}

} // namespace kv
