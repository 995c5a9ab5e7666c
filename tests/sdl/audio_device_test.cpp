// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL audio device: it feeds the mixer's samples to the sound output, and without a usable
// output the game goes on silently with its voices intact.
#include "audio/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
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

template <class Done> bool waitFor(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

using Stage = DeviceSleep::Stage;

// While nothing plays the device rests; a sound started wakes it and is heard whole, from its
// first sample, after which the device rests again.
TEST(SdlAudioDevice, RestsWhileSilentAndWakesForASoundWithoutLosingItsStart) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("kelvarn-audio-sleep-" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv target("SDL_DISKAUDIOFILE", file.string());
    Library l;
    {
        SdlAudioDevice device(l.out, std::chrono::hours(1)); // paused, never closed
        ASSERT_TRUE(device.isOpen()) << SDL_GetError();
        EXPECT_EQ(device.stage(), Stage::Paused);
        l.out.RestartSound(0);
        EXPECT_TRUE(waitFor([&] { return device.stage() == Stage::Running; }));
        EXPECT_TRUE(waitFor([&] { return l.out.state(0) == VoiceState::Stopped; }));
        EXPECT_TRUE(waitFor([&] { return device.stage() == Stage::Paused; }))
            << "awake after the sound ended";
        // A loop started and stopped before the mix could play it leaves the device paused and
        // the voice where it was. (The mix is held meanwhile, so that the device's thread, looking
        // whenever it likes, never finds anything to play.)
        l.out.setPaused(true);
        l.out.LoopSound(0);
        l.out.StopSound(0);
        l.out.setPaused(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(device.stage(), Stage::Paused);
        EXPECT_EQ(l.out.position(0), 0u);
    }
    const auto samples = samplesIn(file);
    std::filesystem::remove(file);
    expectSilenceThenTheWholeSound(samples);
}

// Closed at its silence, the device opens again for the next sound, which is heard whole, even
// asked for at once, while the old device may still be closing. (The disk driver writes each
// device's file from its own thread, paused or not: the second device is given a file of its
// own, so that the two files hold what each played.)
TEST(SdlAudioDevice, ClosesAtTheSilenceAndANewDevicePlaysTheNextSoundWhole) {
    const auto name = [](const char *what) {
        return std::filesystem::temp_directory_path() /
               ("kelvarn-audio-" + std::string(what) + "-" + std::to_string(getpid()) + ".raw");
    };
    const auto first = name("first"), second = name("second");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv target("SDL_DISKAUDIOFILE", first.string());
    Library l;
    {
        SdlAudioDevice device(l.out);
        ASSERT_TRUE(device.isOpen()) << SDL_GetError();
        l.out.RestartSound(0);
        EXPECT_TRUE(waitFor([&] { return l.out.state(0) == VoiceState::Stopped; }));
        ASSERT_TRUE(waitFor([&] { return device.stage() == Stage::Closed; }));
        ScopedEnv next("SDL_DISKAUDIOFILE", second.string());
        l.out.RestartSound(0);
        EXPECT_TRUE(waitFor([&] { return device.stage() == Stage::Running; }));
        EXPECT_TRUE(waitFor([&] { return l.out.state(0) == VoiceState::Stopped; }));
        EXPECT_TRUE(waitFor([&] { return device.stage() == Stage::Closed; }));
        l.out.setPaused(true); // as above: the loop is never there to be played
        l.out.LoopSound(0);
        l.out.StopSound(0);
        l.out.setPaused(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(device.stage(), Stage::Closed); // nothing to play: nothing opened
        EXPECT_EQ(l.out.position(0), 0u);
    }
    for (const auto &file : {first, second}) {
        SCOPED_TRACE(file.string());
        const auto samples = samplesIn(file);
        std::filesystem::remove(file);
        expectSilenceThenTheWholeSound(samples);
    }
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
