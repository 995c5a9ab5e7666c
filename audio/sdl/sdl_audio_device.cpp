// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace kv {

namespace {
constexpr int kBlock = 512; // samples a callback: about 23 ms, so a shot is heard with its picture
}

SdlAudioDevice::SdlAudioDevice(AudioOutput &output) : output_(output), pause_(*this, output) {
    // Sound servers show these names in their mixers; they must be set before the subsystem starts.
    SDL_SetHint(SDL_HINT_APP_NAME, "Kelvarn");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Kelvarn");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Kelvarn");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "kelvarn: no sound (%s)\n", SDL_GetError());
        return;
    }
    subsystem_ = true;
    restEvent_ = SDL_RegisterEvents(1);
    if (!pause_.start()) {
        std::fprintf(stderr, "kelvarn: no sound (%s)\n", SDL_GetError());
        return;
    }
    output_.setWakeHandler([this] { pause_.settle(); });
    pause_.settle(); // a sound asked for before the device was there
}

SdlAudioDevice::~SdlAudioDevice() {
    output_.setWakeHandler(nullptr);
    pause_.stop();
    if (stream_)
        SDL_FreeAudioStream(stream_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open() {
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBlock;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the callback always
    // fills mono samples at kDeviceRate. Opened paused.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return device_ != 0;
}

void SdlAudioDevice::setPaused(bool paused) {
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::close() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void SdlAudioDevice::fill(int16_t *out, int frames) {
    const int rate = output_.sampleRate();
    if (rate == kDeviceRate) {
        output_.mix(out, frames);
        return;
    }
    if (!stream_ || streamRate_ != rate) {
        if (stream_)
            SDL_FreeAudioStream(stream_);
        stream_ = SDL_NewAudioStream(AUDIO_S16SYS, 1, rate, AUDIO_S16SYS, 1, kDeviceRate);
        streamRate_ = rate;
        mixed_.assign(static_cast<size_t>(kBlock), 0);
    }
    const int want = frames * static_cast<int>(sizeof(int16_t));
    while (stream_ && SDL_AudioStreamAvailable(stream_) < want) {
        output_.mix(mixed_.data(), kBlock);
        if (SDL_AudioStreamPut(stream_, mixed_.data(),
                               kBlock * static_cast<int>(sizeof(int16_t))) != 0)
            break;
    }
    const int got = stream_ ? SDL_AudioStreamGet(stream_, out, want) : 0;
    std::fill(reinterpret_cast<uint8_t *>(out) + std::max(got, 0),
              reinterpret_cast<uint8_t *>(out) + want, uint8_t{0});
}

void SdlAudioDevice::callback(void *self, uint8_t *stream, int bytes) {
    auto *device = static_cast<SdlAudioDevice *>(self);
    device->fill(reinterpret_cast<int16_t *>(stream), bytes / static_cast<int>(sizeof(int16_t)));
    // The block just mixed ended in silence: the game's loop is woken to pause the device.
    if (device->pause_.blockMixed() && device->restEvent_ != static_cast<uint32_t>(-1)) {
        SDL_Event e{};
        e.type = device->restEvent_;
        SDL_PushEvent(&e);
    }
}

} // namespace kv
