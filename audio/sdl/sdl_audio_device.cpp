// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <cstdio>

namespace kv {

SdlAudioDevice::SdlAudioDevice(AudioOutput &output, DeviceSleep::Clock::duration closeAfter)
    : output_(output), sleep_(*this, closeAfter) {
    // Sound servers show these names in their mixers; they must be set before the subsystem starts.
    SDL_SetHint(SDL_HINT_APP_NAME, "Kelvarn");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Kelvarn");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Kelvarn");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "kelvarn: no sound (%s)\n", SDL_GetError());
        return;
    }
    subsystem_ = true;
    // The first open here, so that a computer without sound is told so once, at start, and the
    // game never tries again.
    if (!sleep_.start(DeviceSleep::Clock::now()))
        return;
    output_.setWakeHandler([this] { poke(); });
    closer_ = std::thread([this] { closeHanded(); });
    worker_ = std::thread([this] { work(); });
}

SdlAudioDevice::~SdlAudioDevice() {
    if (worker_.joinable()) {
        output_.setWakeHandler(nullptr);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        signal_.notify_one();
        worker_.join();
    }
    if (closer_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(closeMutex_);
            closerStopping_ = true;
        }
        closeSignal_.notify_one();
        closer_.join();
    }
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open() {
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
    // A sound card that takes one user at a time may still be held by the device being closed:
    // once that is closed, the open is tried again.
    if (device_ == 0 && waitForCloses())
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0 && !failureShown_) {
        std::fprintf(stderr, "kelvarn: no sound (%s)\n", SDL_GetError());
        failureShown_ = true;
    }
    return device_ != 0;
}

// Paused here, so that its callback has finished and never runs again; closed on the closer.
void SdlAudioDevice::close() {
    SDL_PauseAudioDevice(device_, 1);
    {
        std::lock_guard<std::mutex> lock(closeMutex_);
        toClose_.push_back(device_);
        ++closing_;
    }
    closeSignal_.notify_one();
    device_ = 0;
}

void SdlAudioDevice::closeHanded() {
    std::unique_lock<std::mutex> lock(closeMutex_);
    for (;;) {
        closeSignal_.wait(lock, [this] { return closerStopping_ || !toClose_.empty(); });
        if (toClose_.empty())
            return;
        const std::vector<uint32_t> devices = std::move(toClose_);
        toClose_.clear();
        lock.unlock();
        for (const uint32_t d : devices)
            SDL_CloseAudioDevice(d);
        lock.lock();
        closing_ -= static_cast<int>(devices.size());
        closedSignal_.notify_all();
    }
}

bool SdlAudioDevice::waitForCloses() {
    std::unique_lock<std::mutex> lock(closeMutex_);
    if (closing_ == 0)
        return false;
    closedSignal_.wait(lock, [this] { return closing_ == 0; });
    return true;
}

void SdlAudioDevice::setPaused(bool paused) {
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::callback(void *self, uint8_t *stream, int bytes) {
    auto *device = static_cast<SdlAudioDevice *>(self);
    device->output_.mix(reinterpret_cast<int16_t *>(stream),
                        bytes / static_cast<int>(sizeof(int16_t)));
    // The block just mixed ended in silence with nothing left to play: the device may rest.
    if (device->output_.silent())
        device->poke();
}

void SdlAudioDevice::poke() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        poked_ = true;
    }
    signal_.notify_one();
}

// The device is opened, paused, resumed and closed here alone, and never under mutex_: the
// callback takes it (through poke) while SDL holds the device's own lock, which pausing and
// closing wait for.
void SdlAudioDevice::work() {
    for (;;) {
        const auto next = sleep_.step(output_.silent(), DeviceSleep::Clock::now());
        std::unique_lock<std::mutex> lock(mutex_);
        const auto woken = [this] { return poked_ || stopping_; };
        if (next == DeviceSleep::Clock::time_point::max())
            signal_.wait(lock, woken);
        else
            signal_.wait_until(lock, next, woken);
        if (stopping_)
            break;
        poked_ = false;
    }
    sleep_.stop();
}

} // namespace kv
