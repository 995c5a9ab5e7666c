// SPDX-License-Identifier: GPL-3.0-or-later
// The voices of the audio output and their mixing, without a device.
#include "audio/audio_output.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kv;

namespace {

Sound make(std::vector<int16_t> samples) {
    Sound s;
    s.samples = std::move(samples);
    return s;
}

// Sound 0: a ramp 10, 20 .. 990 and a final 0, so that every sample tells where it came from.
// Sound 1: 3000 samples of 1000. Sound 2: 3000 samples of 2000. Sound 3: empty.
// Sound 4: 40 samples of 1000 ending in 0 (short, for plays that run to the end).
struct Voices : ::testing::Test {
    SoundLibrary lib;
    AudioOutput out;

    void SetUp() override {
        std::vector<int16_t> ramp;
        for (int i = 0; i < 99; ++i)
            ramp.push_back(static_cast<int16_t>(10 * (i + 1)));
        ramp.push_back(0);
        lib.add(make(ramp));
        lib.add(make(std::vector<int16_t>(3000, 1000)));
        lib.add(make(std::vector<int16_t>(3000, 2000)));
        lib.add(make({}));
        std::vector<int16_t> shortOne(40, 1000);
        shortOne.back() = 0;
        lib.add(make(shortOne));
        out.setSoundLibrary(&lib);
    }

    std::vector<int16_t> mix(int frames) {
        std::vector<int16_t> buf(static_cast<size_t>(frames), 12345);
        out.mix(buf.data(), frames);
        return buf;
    }
    // Long enough for the fade of anything cut off to have died away.
    void settle() { mix(1000); }
    int16_t ramp(size_t pos) const { return lib.sound(0)->samples[pos]; }
};

TEST(AudioNoLibrary, EveryOperationFailsAndNothingPlays) {
    AudioOutput out;
    for (auto op : {&AudioOutput::RestartSound, &AudioOutput::PlaySound, &AudioOutput::LoopSound,
                    &AudioOutput::StopSound}) {
        try {
            (out.*op)(0);
            ADD_FAILURE() << "no failure without a library";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "A library must be assigned to SoundLibrary");
        }
        EXPECT_THROW((out.*op)(-5), std::runtime_error); // the library is checked before the number
    }
    EXPECT_FALSE(out.hasLibrary());
    EXPECT_EQ(out.voiceCount(), 0);
    std::vector<int16_t> buf(64, 7);
    out.mix(buf.data(), 64);
    EXPECT_EQ(buf, std::vector<int16_t>(64, 0));

    SoundLibrary lib;
    lib.add(make({1, 2, 3}));
    out.setSoundLibrary(&lib);
    EXPECT_NO_THROW(out.LoopSound(0));
    out.setSoundLibrary(nullptr); // detached again
    EXPECT_THROW(out.PlaySound(0), std::runtime_error);
    EXPECT_EQ(out.voiceCount(), 0);
}

TEST_F(Voices, NewVoicesAreStoppedAtTheirBeginningAndSilent) {
    EXPECT_TRUE(out.hasLibrary());
    ASSERT_EQ(out.voiceCount(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(out.state(k), VoiceState::Stopped);
        EXPECT_EQ(out.position(k), 0u);
    }
    EXPECT_EQ(mix(300), std::vector<int16_t>(300, 0));
}

TEST_F(Voices, NumbersTheLibraryDoesNotHoldDoNothing) {
    out.LoopSound(1);
    mix(10);
    for (int k : {-1, 5, 6, 1000, INT_MAX, INT_MIN}) {
        EXPECT_NO_THROW(out.RestartSound(k));
        EXPECT_NO_THROW(out.PlaySound(k));
        EXPECT_NO_THROW(out.LoopSound(k));
        EXPECT_NO_THROW(out.StopSound(k));
        EXPECT_EQ(out.state(k), VoiceState::Stopped);
        EXPECT_EQ(out.position(k), 0u);
    }
    EXPECT_EQ(out.state(1), VoiceState::Looping);
    EXPECT_EQ(out.position(1), 10u);
    EXPECT_EQ(mix(5), std::vector<int16_t>(5, 1000));
}

TEST_F(Voices, StopKeepsThePositionAndLoopGoesOnFromIt) {
    out.LoopSound(0);
    mix(30);
    out.StopSound(0);
    EXPECT_EQ(out.state(0), VoiceState::Stopped);
    EXPECT_EQ(out.position(0), 30u);
    settle();
    EXPECT_EQ(out.position(0), 30u); // nothing advances a stopped voice
    EXPECT_EQ(mix(20), std::vector<int16_t>(20, 0));

    out.LoopSound(0);
    const auto heard = mix(150); // 70 to the end, then round again
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], ramp((30 + i) % 100)) << i;
    EXPECT_EQ(out.state(0), VoiceState::Looping);
    EXPECT_EQ(out.position(0), 80u);
}

TEST_F(Voices, LoopOfAStoppedVoiceDoesNotRewindAndLoopWhilePlayingChangesNothingHeard) {
    out.RestartSound(0);
    mix(25);
    out.LoopSound(0); // a single play turned into a loop, on the spot
    EXPECT_EQ(out.position(0), 25u);
    const auto heard = mix(100);
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], ramp((25 + i) % 100)) << i;
}

TEST_F(Voices, SinglePlayStopsAtItsEndAndStandsAtItsBeginning) {
    out.RestartSound(4);
    const auto heard = mix(60);
    for (size_t i = 0; i < 39; ++i)
        ASSERT_EQ(heard[i], 1000) << i;
    for (size_t i = 39; i < 60; ++i)
        ASSERT_EQ(heard[i], 0) << i;
    EXPECT_EQ(out.state(4), VoiceState::Stopped);
    EXPECT_EQ(out.position(4), 0u);

    // Ending exactly with the buffer as well.
    out.RestartSound(4);
    mix(40);
    EXPECT_EQ(out.state(4), VoiceState::Stopped);
    EXPECT_EQ(out.position(4), 0u);

    // Played to its end, a loop starts it from the beginning.
    out.LoopSound(4);
    EXPECT_EQ(mix(1)[0], 1000);
    EXPECT_EQ(out.position(4), 1u);
}

TEST_F(Voices, PlayLeavesAPlayingSoundAloneAndOtherwisePlaysFromThePosition) {
    out.RestartSound(0);
    mix(20);
    out.PlaySound(0);
    EXPECT_EQ(out.state(0), VoiceState::Once);
    EXPECT_EQ(out.position(0), 20u);

    out.LoopSound(0);
    out.PlaySound(0);
    EXPECT_EQ(out.state(0), VoiceState::Looping); // still a loop

    out.StopSound(0);
    settle();
    out.PlaySound(0); // from where it was stopped, once
    EXPECT_EQ(out.state(0), VoiceState::Once);
    const auto heard = mix(90);
    for (size_t i = 0; i < 80; ++i)
        ASSERT_EQ(heard[i], ramp(20 + i)) << i;
    EXPECT_EQ(out.state(0), VoiceState::Stopped);
    EXPECT_EQ(out.position(0), 0u);
}

TEST_F(Voices, RestartCutsTheCopyPlayingOffInsteadOfAddingOne) {
    out.LoopSound(1);
    mix(500);
    out.RestartSound(1);
    EXPECT_EQ(out.state(1), VoiceState::Once);
    EXPECT_EQ(out.position(1), 0u);
    const auto heard = mix(2000);
    EXPECT_EQ(out.position(1), 2000u);
    // The cut copy fades within milliseconds; what stays is one copy, never two.
    for (size_t i = 400; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 1000) << i;
    for (int16_t v : heard)
        ASSERT_LE(v, 2000);

    // Several restarts in a row, as one click of many shots gives: still one copy.
    for (int i = 0; i < 11; ++i)
        out.RestartSound(1);
    const auto again = mix(600);
    for (size_t i = 400; i < again.size(); ++i)
        ASSERT_EQ(again[i], 1000) << i;
    for (int16_t v : again)
        ASSERT_LE(v, 2000);
}

TEST_F(Voices, ACutSoundFadesOutWithinMillisecondsInsteadOfClicking) {
    out.LoopSound(1);
    mix(100);
    out.StopSound(1);
    const auto tail = mix(500);
    EXPECT_GT(tail[0], 900); // no jump from 1000 to silence
    for (size_t i = 1; i < tail.size(); ++i) {
        ASSERT_LE(tail[i], tail[i - 1]) << i;
        ASSERT_LE(tail[i - 1] - tail[i], 30) << i; // a smooth fall
    }
    EXPECT_LT(tail[110], 100); // down 20 dB within 5 ms
    EXPECT_EQ(tail[400], 0);   // gone within 20 ms
}

TEST_F(Voices, VoicesOfDifferentSoundsAddUp) {
    out.RestartSound(1);
    out.LoopSound(2);
    out.RestartSound(0);
    const auto heard = mix(100);
    for (size_t i = 0; i < 100; ++i)
        ASSERT_EQ(heard[i], 1000 + 2000 + ramp(i)) << i;
}

TEST(AudioMixing, LoudVoicesTogetherAreLimitedSmoothlyNotClipped) {
    // Below the limiter's knee a sound is passed as it is; above it, louder input still gives
    // louder output, always short of full scale.
    std::vector<int> levels = {20000, 24000, 26000, 30000, 32000, 32767};
    std::vector<int> previous;
    for (int a : levels) {
        SoundLibrary lib;
        lib.add(make(std::vector<int16_t>(64, static_cast<int16_t>(a))));
        lib.add(make(std::vector<int16_t>(64, static_cast<int16_t>(-a))));
        std::vector<int16_t> tone;
        for (int i = 0; i < 64; ++i)
            tone.push_back(static_cast<int16_t>(a * (i % 2 ? 1 : -1)));
        lib.add(make(tone));
        AudioOutput out;
        out.setSoundLibrary(&lib);
        out.RestartSound(0);
        out.RestartSound(2);
        std::vector<int16_t> buf(32);
        out.mix(buf.data(), 32);
        // Even samples: a - a = 0; odd samples: a + a.
        EXPECT_EQ(buf[0], 0) << a;
        const int sum = buf[1];
        EXPECT_LT(sum, 32767) << a;
        EXPECT_GT(sum, a < 24576 ? a : 24576) << a;
        if (!previous.empty()) {
            EXPECT_GT(sum, previous.back()) << a;
        }
        previous.push_back(sum);

        AudioOutput single;
        single.setSoundLibrary(&lib);
        single.RestartSound(1);
        single.mix(buf.data(), 1);
        if (a <= 24576) {
            EXPECT_EQ(buf[0], -a);
        } else {
            EXPECT_GT(buf[0], -32767);
        }
    }
}

TEST_F(Voices, EmptySoundsNeitherPlayNorHang) {
    out.RestartSound(3);
    EXPECT_EQ(mix(10), std::vector<int16_t>(10, 0));
    EXPECT_EQ(out.state(3), VoiceState::Stopped);
    out.LoopSound(3);
    EXPECT_EQ(mix(10), std::vector<int16_t>(10, 0));
    EXPECT_EQ(out.position(3), 0u);
}

TEST_F(Voices, AttachingALibraryDiscardsAllVoicesAndTheyOutliveTheLibrary) {
    out.LoopSound(0);
    out.RestartSound(1);
    mix(50);
    out.setSoundLibrary(&lib);
    for (int k = 0; k < out.voiceCount(); ++k) {
        EXPECT_EQ(out.state(k), VoiceState::Stopped) << k;
        EXPECT_EQ(out.position(k), 0u) << k;
    }
    settle();
    EXPECT_EQ(mix(10), std::vector<int16_t>(10, 0)); // what played is gone

    // The voices hold their sounds: the library may load something else meanwhile.
    out.LoopSound(1);
    lib.clear();
    EXPECT_EQ(out.voiceCount(), 5);
    EXPECT_EQ(mix(10), std::vector<int16_t>(10, 1000));
}

TEST_F(Voices, MixingNothingOrIntoNothingIsHarmless) {
    out.LoopSound(0);
    out.mix(nullptr, 100);
    std::vector<int16_t> buf(4, 9);
    out.mix(buf.data(), 0);
    out.mix(buf.data(), -3);
    EXPECT_EQ(buf, std::vector<int16_t>(4, 9));
    EXPECT_EQ(out.position(0), 0u);
}

} // namespace

namespace {

// The player's volume and mute: the whole mix scaled, gliding to its new level; the voices play
// on unheard, so that a sound muted in mid-play still ends when it would have.
TEST_F(Voices, VolumeScalesAndMuteSilencesTheMixWhileTheVoicesPlayOn) {
    struct Case {
        int volume;
        bool muted;
        int16_t heard; // sound 1 (1000) once the glide is over
    } cases[] = {{100, false, 1000}, {50, false, 500},   {0, false, 0},
                 {100, true, 0},     {150, false, 1000}, {-5, false, 0}};
    // Changed while nothing sounds, the level holds from the first sample of the next sound.
    out.setVolume(50);
    out.LoopSound(1);
    EXPECT_EQ(mix(10).front(), 500);
    out.StopSound(1);
    settle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.volume);
        out.setVolume(100);
        out.setMuted(false);
        out.LoopSound(1);
        mix(400);
        out.setVolume(c.volume);
        out.setMuted(c.muted);
        EXPECT_EQ(out.volume(), std::clamp(c.volume, 0, 100));
        const auto glide = mix(600);
        // No step: the first sample after the change is still near the old level.
        EXPECT_GT(glide.front(), 900);
        EXPECT_EQ(glide.back(), c.heard);
        out.StopSound(1);
        settle();
    }
    // Muted, a single play still runs to its end in its own time.
    out.setMuted(true);
    out.RestartSound(4);
    const auto silent = mix(30);
    EXPECT_EQ(out.state(4), VoiceState::Once);
    EXPECT_EQ(out.position(4), 30u);
    mix(20);
    EXPECT_EQ(out.state(4), VoiceState::Stopped);
    EXPECT_TRUE(out.muted());
}

// A pause holds every voice where it stands and the mix goes silent; the resume plays each on
// from there, faded in rather than starting with a step.
TEST_F(Voices, PauseHoldsTheVoicesAndResumeFadesThemBackIn) {
    out.LoopSound(1);
    out.RestartSound(2);
    mix(50);
    ASSERT_FALSE(out.silent());
    out.setPaused(true);
    const auto faded = mix(1000);
    EXPECT_GT(faded.front(), 2500); // what sounded fades out ...
    EXPECT_LT(faded[200], 100);
    EXPECT_EQ(faded.back(), 0); // ... to silence
    EXPECT_TRUE(out.silent());
    mix(5000);
    EXPECT_EQ(out.position(1), 50u);
    EXPECT_EQ(out.position(2), 50u);
    EXPECT_EQ(out.state(1), VoiceState::Looping);
    EXPECT_EQ(out.state(2), VoiceState::Once);

    out.setPaused(false);
    EXPECT_FALSE(out.paused());
    const auto back = mix(400);
    EXPECT_LT(back.front(), 100); // faded in ...
    for (size_t i = 1; i < back.size(); ++i)
        ASSERT_LE(std::abs(back[i] - back[i - 1]), 80) << i; // ... without a step
    EXPECT_EQ(back.back(), 3000);
    EXPECT_EQ(out.position(1), 450u);
    EXPECT_EQ(out.position(2), 450u);
}

// silent() tells the device when it may sleep; the wake handler, when it must wake up.
TEST_F(Voices, SilentUntilASoundStartsAndTheWakeHandlerHearsEveryStart) {
    int wakes = 0;
    out.setWakeHandler([&] { ++wakes; });
    EXPECT_TRUE(out.silent());
    out.StopSound(1);
    EXPECT_EQ(wakes, 0); // stopping never needs the device
    out.PlaySound(4);
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(out.silent());
    out.PlaySound(4); // already playing: nothing new starts
    EXPECT_EQ(wakes, 1);
    mix(40); // the sound ends in silence
    EXPECT_TRUE(out.silent());
    out.LoopSound(1);
    mix(10);
    out.StopSound(1); // cut off: its fade still sounds
    EXPECT_FALSE(out.silent());
    settle();
    EXPECT_TRUE(out.silent());
    out.RestartSound(1);
    out.setPaused(true);
    settle();
    EXPECT_TRUE(out.silent()); // paused: nothing to hear and nothing moves
    out.setPaused(false);
    EXPECT_EQ(wakes, 4);
    EXPECT_FALSE(out.silent());
}

} // namespace
