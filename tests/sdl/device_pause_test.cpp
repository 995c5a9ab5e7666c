// SPDX-License-Identifier: GPL-3.0-or-later
// The sound device is opened once for the whole run and paused while the mix is silent: on a
// device that only counts what it is asked to do, driven as SDL drives it (a block mixed every
// 23 ms while it plays) through a minute of the first level.
#include "audio/sdl/device_pause.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kv;

namespace {

class CountingDevice : public SoundDevice {
  public:
    int opens = 0, closes = 0, pauses = 0, plays = 0;
    bool playing = false;
    std::string calls; // o(pen), c(lose), p(ause), r(esume)

    bool open() override {
        ++opens;
        calls += 'o';
        return true;
    }
    void setPaused(bool paused) override {
        ++(paused ? pauses : plays);
        calls += paused ? 'p' : 'r';
        playing = !paused;
    }
    void close() override {
        ++closes;
        calls += 'c';
        playing = false;
    }
};

std::string gameFile(const std::string &name) {
    std::ifstream in(std::string(KELVARN_GAME_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DevicePause, OneDeviceForAMinuteOfALevelPausedAtEachSilence) {
    const std::string sounds = gameFile("sndfx.sdl");
    ASSERT_FALSE(sounds.empty()) << "the game's sound library is built with the game";
    test::Game g(true, 3);
    g.dir.write("sndfx.sdl", sounds); // the game's own sounds, their real lengths
    g.dir.write("b1.qwe", test::shippedLevel(1));
    g.app.deactivate();
    g.app.activate(); // loads them, as a new activation does
    ASSERT_TRUE(g.host.messages.empty());

    CountingDevice device;
    DevicePause pause(device, g.form.DGCAudio1);
    ASSERT_TRUE(pause.start());
    g.form.DGCAudio1.setWakeHandler([&] { pause.settle(); });
    pause.settle();
    g.form.StartLevel(1);

    constexpr int kBlock = 512;
    constexpr int64_t kBlockMs = 23; // 512 samples at 22050 Hz
    std::vector<int16_t> block(kBlock);
    int blocksPlayed = 0, silencesAsked = 0;
    for (int64_t t = 0; t < 60'000; t += kBlockMs) {
        if (t % 1500 == 0) // a shot at the computer's half now and then
            g.clickOn(g.form.musyta, g.form.musyta.Width * 3 / 4, g.form.musyta.Height / 2);
        g.advance(kBlockMs);
        if (device.playing) { // SDL calls back only while the device plays
            g.form.DGCAudio1.mix(block.data(), kBlock);
            ++blocksPlayed;
            if (pause.blockMixed()) {
                ++silencesAsked;
                pause.settle(); // the game's loop, woken by the callback's event
            }
        }
        pause.settle(); // the game's loop after its events and timers
        ASSERT_EQ(device.playing, pause.playing());
    }
    pause.stop();
    EXPECT_EQ(device.opens, 1) << device.calls;
    EXPECT_EQ(device.closes, 1) << device.calls;
    EXPECT_EQ(device.calls.back(), 'c');
    // The sounds came and went: the one device played and paused again and again, in turn.
    EXPECT_GE(device.plays, 5) << device.calls;
    EXPECT_GE(device.pauses, device.plays - 1) << device.calls;
    EXPECT_EQ(device.calls.find("rr"), std::string::npos) << device.calls;
    EXPECT_EQ(device.calls.find("pp"), std::string::npos) << device.calls;
    EXPECT_GE(silencesAsked, device.pauses / 2);
    EXPECT_GT(blocksPlayed, 10);
    // Paused for a good part of the minute: the device did not play silence all along.
    EXPECT_LT(blocksPlayed, 60'000 / kBlockMs) << device.calls;
    std::printf("device calls over the minute: %s (%d blocks played of %lld)\n",
                device.calls.c_str(), blocksPlayed, static_cast<long long>(60'000 / kBlockMs));
}

// A device that cannot be opened leaves the game silent: nothing is tried again.
TEST(DevicePause, ADeviceThatCannotOpenIsNotTriedAgain) {
    struct Refusing : CountingDevice {
        bool open() override {
            CountingDevice::open();
            return false;
        }
    } device;
    SoundLibrary lib;
    Sound s;
    s.samples.assign(100, 5);
    lib.add(s);
    AudioOutput out;
    out.setSoundLibrary(&lib);
    DevicePause pause(device, out);
    EXPECT_FALSE(pause.start());
    out.LoopSound(0);
    pause.settle();
    pause.stop();
    EXPECT_EQ(device.calls, "o");
}

} // namespace
