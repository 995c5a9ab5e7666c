// SPDX-License-Identifier: GPL-3.0-or-later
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
    sleeper_ = std::thread([this] { sleeper(); });
    output_.setWakeHandler([this] { wake(); });
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        output_.setWakeHandler(nullptr);
        {
            std::lock_guard<std::mutex> lock(sleepMutex_);
            stopping_ = true;
        }
        sleepSignal_.notify_one();
        sleeper_.join();
        SDL_CloseAudioDevice(device_);
    }
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::asleep() const {
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED;
}

void SdlAudioDevice::callback(void *self, uint8_t *stream, int bytes) {
    auto *device = static_cast<SdlAudioDevice *>(self);
    device->output_.mix(reinterpret_cast<int16_t *>(stream),
                        bytes / static_cast<int>(sizeof(int16_t)));
    // The block just mixed ended in silence with nothing left to play: the device may sleep.
    // SDL holds the device's lock around this callback and pausing takes it too, so the sleeper
    // pauses, and this only signals it, without its lock: a signal the sleeper misses comes
    // again with the next silent block.
    if (device->output_.silent()) {
        device->silentSeen_ = true;
        device->sleepSignal_.notify_one();
    }
}

void SdlAudioDevice::sleeper() {
    std::unique_lock<std::mutex> lock(sleepMutex_);
    for (;;) {
        sleepSignal_.wait(lock, [this] { return silentSeen_ || stopping_; });
        if (stopping_)
            return;
        silentSeen_ = false;
        // Checked again under the lock: a sound started since the callback keeps it awake.
        if (!asleep_ && output_.silent()) {
            SDL_PauseAudioDevice(device_, 1);
            asleep_ = true;
        }
    }
}

void SdlAudioDevice::wake() {
    std::lock_guard<std::mutex> lock(sleepMutex_);
    if (asleep_ && !output_.silent()) {
        // The voices stood still while the device slept, so the sound starts at its first
        // sample; the device's last output was silence, so nothing clicks.
        SDL_PauseAudioDevice(device_, 0);
        asleep_ = false;
    }
}

} // namespace kv
