// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL audio device: it feeds the mixer's samples to the sound output on one device, opened
// once and paused while silent, and without a usable output the game goes on silently with its
// voices intact.
#include "audio/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kv;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char *name, const std::string &value) : name_(name) {
        if (const char *old = std::getenv(name))
            old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char *name_;
    std::string old_;
    bool had_ = false;
};

struct Library {
    SoundLibrary lib;
    AudioOutput out;
    Library() {
        Sound s;
        s.samples.assign(2205, 1000);
        lib.add(s);
        out.setSoundLibrary(&lib);
    }
};

TEST(SdlAudioDevice, PlaysTheMixedVoicesThroughTheDevice) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("kelvarn-audio-" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv target("SDL_DISKAUDIOFILE", file.string());
    Library l;
    l.out.LoopSound(0);
    {
        SdlAudioDevice device(l.out);
        ASSERT_TRUE(device.isOpen()) << SDL_GetError();
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME), "Kelvarn");
        // The disk driver plays in real time: wait, boundedly, for a few blocks.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::error_code ec;
        while (std::chrono::steady_clock::now() < until &&
               (!std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) < 16384))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    ASSERT_GE(bytes.size(), 16384u);
    auto sample = [&](size_t i) {
        return static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                    static_cast<uint8_t>(bytes[i + 1]) << 8);
    };
    // The device may hand out a block of silence before the first callback's samples arrive;
    // from the first sound on, every sample is the looping 1000 (mono 16-bit, as asked for).
    size_t first = 0;
    while (first + 1 < 8192 && sample(first) == 0)
        first += 2;
    ASSERT_LT(first, 8192u) << "no sound in the first blocks";
    for (size_t i = first; i + 1 < first + 8192; i += 2)
        ASSERT_EQ(sample(i), 1000) << i;
    EXPECT_EQ(l.out.state(0), VoiceState::Looping);
}

// The 16-bit samples the disk driver wrote.
std::vector<int16_t> samplesIn(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                               static_cast<uint8_t>(bytes[i + 1]) << 8));
    return samples;
}

// Silence, the whole sound (2205 samples of 1000) and its fade back to silence.
void expectSilenceThenTheWholeSound(const std::vector<int16_t> &samples) {
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0)
        ++first;
    ASSERT_LT(first, samples.size()) << "the sound was never heard";
    size_t n = 0;
    while (first + n < samples.size() && samples[first + n] == 1000)
        ++n;
    EXPECT_EQ(n, 2205u + 1); // the fade-out begins at the sound's last level
    for (size_t i = first + n; i < samples.size(); ++i) {
        ASSERT_LT(samples[i], 1000) << i;
        ASSERT_GE(samples[i], 0) << i;
    }
    EXPECT_EQ(samples.back(), 0);
}

// Waits, boundedly, for `done`, settling the device as the game's loop does when it wakes.
template <class Done> bool waitFor(SdlAudioDevice &device, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        device.settle();
    }
    return done();
}

std::filesystem::path rawFile(const char *what) {
    return std::filesystem::temp_directory_path() /
           ("kelvarn-audio-" + std::string(what) + "-" + std::to_string(getpid()) + ".raw");
}

// While nothing plays the device is paused; a sound started plays it and is heard whole, from
// its first sample, after which it is paused again; and the same device plays the next sound.
TEST(SdlAudioDevice, PausedWhileSilentAndPlaysEachSoundWholeOnTheOneDevice) {
    const auto file = rawFile("pause");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv target("SDL_DISKAUDIOFILE", file.string());
    Library l;
    std::vector<int16_t> first;
    {
        SdlAudioDevice device(l.out);
        ASSERT_TRUE(device.isOpen()) << SDL_GetError();
        EXPECT_FALSE(device.playing());
        l.out.RestartSound(0); // the wake handler plays the device at once
        EXPECT_TRUE(device.playing());
        EXPECT_TRUE(waitFor(device, [&] { return l.out.state(0) == VoiceState::Stopped; }));
        EXPECT_TRUE(waitFor(device, [&] { return !device.playing(); }))
            << "playing after the sound";
        // A loop started and stopped while the mix is held leaves the device paused and the
        // voice where it was.
        l.out.setPaused(true);
        l.out.LoopSound(0);
        l.out.StopSound(0);
        l.out.setPaused(false);
        device.settle();
        EXPECT_FALSE(device.playing());
        EXPECT_EQ(l.out.position(0), 0u);
        // A game paused while a loop plays pauses the device once its fade is out.
        l.out.LoopSound(0);
        EXPECT_TRUE(device.playing());
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // a few blocks of it
        EXPECT_TRUE(device.playing());
        l.out.setPaused(true);
        EXPECT_TRUE(waitFor(device, [&] { return !device.playing(); })) << "playing while paused";
        l.out.StopSound(0);
        l.out.setPaused(false);
    }
    const auto samples = samplesIn(file);
    std::filesystem::remove(file);
    // The first sound whole, then the loop's start and its fade at the pause.
    size_t end = 0;
    while (end < samples.size() && samples[end] == 0)
        ++end;
    while (end < samples.size() && samples[end] != 0)
        ++end;
    ASSERT_LT(end, samples.size());
    expectSilenceThenTheWholeSound(
        {samples.begin(), samples.begin() + static_cast<ptrdiff_t>(end + 1)});
    EXPECT_TRUE(std::any_of(samples.begin() + static_cast<ptrdiff_t>(end), samples.end(),
                            [](int16_t v) { return v == 1000; }))
        << "the loop was never heard on the same device";
}

// A library at another rate is mixed at its own rate and converted to the device's by SDL: a
// 1 kHz tone at 11025 Hz comes out as a 1 kHz tone of the same length at 22050 Hz.
TEST(SdlAudioDevice, ALibraryAtAnotherRateIsHeardAtItsPitchAndLength) {
    const auto file = rawFile("rate");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv target("SDL_DISKAUDIOFILE", file.string());
    SoundLibrary lib;
    Sound tone;
    tone.rate = 11025;
    for (int i = 0; i < 11025 / 2; ++i) // half a second
        tone.samples.push_back(static_cast<int16_t>(
            std::lround(8000 * std::sin(2 * 3.14159265358979 * 1000 * i / 11025.0))));
    lib.add(tone);
    AudioOutput out;
    out.setSoundLibrary(&lib);
    ASSERT_EQ(out.sampleRate(), 11025);
    {
        SdlAudioDevice device(out);
        ASSERT_TRUE(device.isOpen()) << SDL_GetError();
        out.RestartSound(0);
        EXPECT_TRUE(waitFor(device, [&] { return out.state(0) == VoiceState::Stopped; }));
        EXPECT_TRUE(waitFor(device, [&] { return !device.playing(); }));
    }
    const auto samples = samplesIn(file);
    std::filesystem::remove(file);
    size_t from = 0, to = samples.size();
    while (from < to && std::abs(samples[from]) < 200)
        ++from;
    while (to > from && std::abs(samples[to - 1]) < 200)
        --to;
    ASSERT_GT(to, from) << "the tone was never heard";
    // As long as it was, give or take the conversion's filter and the fade at the end.
    EXPECT_NEAR(static_cast<double>(to - from), 22050 / 2.0, 22050 / 50.0);
    int crossings = 0;
    int16_t peak = 0;
    for (size_t i = from + 1; i < to; ++i) {
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(samples[i])));
    }
    // Two crossings a period: 1 kHz.
    EXPECT_NEAR(crossings / 2.0 / (static_cast<double>(to - from) / 22050), 1000, 10);
    EXPECT_NEAR(peak, 8000, 400);
}

TEST(SdlAudioDevice, WithoutAUsableOutputTheVoicesKeepTheirState) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Library l;
    SdlAudioDevice device(l.out);
    EXPECT_FALSE(device.isOpen());
    l.out.RestartSound(0);
    l.out.LoopSound(0);
    EXPECT_EQ(l.out.state(0), VoiceState::Looping);
    EXPECT_EQ(l.out.position(0), 0u); // nothing plays, so nothing moves on
    l.out.StopSound(0);
    EXPECT_EQ(l.out.state(0), VoiceState::Stopped);
}

} // namespace
