// SPDX-License-Identifier: GPL-3.0-or-later
// When the sound device runs, is paused, is closed and opened again, on a device that only
// records what it is asked to do, with the time given by the test.
#include "audio/sdl/device_sleep.h"

#include <gtest/gtest.h>

#include <string>

using namespace kv;
using namespace std::chrono_literals;

namespace {

using Clock = DeviceSleep::Clock;
using Stage = DeviceSleep::Stage;
constexpr auto kNever = Clock::time_point::max();

class FakeDevice : public SleepyDevice {
  public:
    bool opens = true;
    std::string calls; // one letter a call: o(pen), c(lose), p(ause), r(esume)

    bool open() override {
        calls += 'o';
        return opens;
    }
    void close() override { calls += 'c'; }
    void setPaused(bool paused) override { calls += paused ? 'p' : 'r'; }
};

class Sleep : public ::testing::Test {
  protected:
    FakeDevice device;
    DeviceSleep sleep{device, 3s};
    Clock::time_point t0{};
    Clock::time_point at(Clock::duration d) const { return t0 + d; }
};

TEST_F(Sleep, RunsForASoundRestsWhenSilentAndClosesAfterItsSilence) {
    ASSERT_TRUE(sleep.start(at(0s)));
    EXPECT_EQ(sleep.stage(), Stage::Paused);
    EXPECT_EQ(sleep.step(false, at(0s)), kNever); // a sound: resumed
    EXPECT_EQ(sleep.stage(), Stage::Running);
    EXPECT_EQ(sleep.step(false, at(1s)), kNever); // still sounding: nothing to do
    EXPECT_EQ(sleep.step(true, at(2s)), at(5s));  // silent: paused, closed at 5 s
    EXPECT_EQ(sleep.stage(), Stage::Paused);
    EXPECT_EQ(sleep.step(true, at(4s)), at(5s)); // woken early: the close stays where it was
    EXPECT_EQ(sleep.step(true, at(5s)), kNever);
    EXPECT_EQ(sleep.stage(), Stage::Closed);
    EXPECT_EQ(sleep.step(true, at(9s)), kNever); // closed and silent: nothing opens
    EXPECT_EQ(device.calls, "orpc");
}

// Resumed in the same step as the open, before the new device writes a block of silence.
TEST_F(Sleep, ASoundWhileClosedOpensTheDeviceAndResumesItAtOnce) {
    ASSERT_TRUE(sleep.start(at(0s)));
    EXPECT_EQ(sleep.step(true, at(3s)), kNever);
    ASSERT_EQ(sleep.stage(), Stage::Closed);
    EXPECT_EQ(sleep.step(false, at(60s)), kNever);
    EXPECT_EQ(sleep.stage(), Stage::Running);
    EXPECT_EQ(device.calls, "ocor");
}

// A sound that was stopped again while the device opened leaves it to pause at the next step,
// and to close after the usual silence.
TEST_F(Sleep, ASoundStoppedWhileTheDeviceOpenedLetsItCloseAgain) {
    ASSERT_TRUE(sleep.start(at(0s)));
    sleep.step(true, at(3s));
    sleep.step(false, at(10s));
    EXPECT_EQ(sleep.step(true, at(10s)), at(13s));
    EXPECT_EQ(sleep.step(true, at(13s)), kNever);
    EXPECT_EQ(sleep.stage(), Stage::Closed);
    EXPECT_EQ(device.calls, "ocorpc");
}

// Each pause starts the silence anew: sounds a second apart never close the device.
TEST_F(Sleep, SoundsCloseTogetherKeepTheDeviceOpen) {
    ASSERT_TRUE(sleep.start(at(0s)));
    for (int s = 0; s < 20; s += 2) {
        sleep.step(false, at(std::chrono::seconds(s)));
        sleep.step(true, at(std::chrono::seconds(s) + 1s));
        EXPECT_EQ(sleep.step(true, at(std::chrono::seconds(s) + 2s)),
                  at(std::chrono::seconds(s) + 4s));
    }
    EXPECT_EQ(sleep.stage(), Stage::Paused);
    EXPECT_EQ(device.calls.find('c'), std::string::npos) << device.calls;
}

// With no rest to wait, a silence pauses and closes the device in one step, and each sound opens
// a new one: the worker never waits out a pause.
TEST_F(Sleep, WithNoRestTheDeviceClosesAtTheSilenceAndEachSoundOpensANewOne) {
    DeviceSleep eager(device, 0s);
    ASSERT_TRUE(eager.start(at(0s)));
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(eager.step(false, at(std::chrono::seconds(s))), kNever);
        EXPECT_EQ(eager.stage(), Stage::Running);
        EXPECT_EQ(eager.step(true, at(std::chrono::seconds(s))), kNever);
        EXPECT_EQ(eager.stage(), Stage::Closed);
    }
    EXPECT_EQ(device.calls, "orpcorpcorpc");
}

// A device that cannot be opened is tried again at the next sound asked for, not in a loop.
TEST_F(Sleep, AFailedOpenWaitsForTheNextSoundToTryAgain) {
    device.opens = false;
    EXPECT_FALSE(sleep.start(at(0s)));
    EXPECT_TRUE(sleep.openFailed());
    EXPECT_EQ(sleep.stage(), Stage::Closed);
    EXPECT_EQ(sleep.step(false, at(1s)), kNever); // tried and failed: wait to be woken
    EXPECT_EQ(sleep.stage(), Stage::Closed);
    device.opens = true;
    EXPECT_EQ(sleep.step(false, at(2s)), kNever);
    EXPECT_FALSE(sleep.openFailed());
    EXPECT_EQ(sleep.stage(), Stage::Running);
    EXPECT_EQ(device.calls, "ooor");
}

TEST_F(Sleep, StoppingClosesAnOpenDeviceOnly) {
    struct Case {
        const char *name;
        bool silent;       // at the step after the start
        Clock::duration t; // of that step
        const char *stopCalls;
    };
    const Case cases[] = {
        {"running", false, 0s, "c"},
        {"paused", true, 1s, "c"},
        {"closed", true, 3s, ""},
    };
    for (const Case &c : cases) {
        FakeDevice d;
        DeviceSleep s(d, 3s);
        ASSERT_TRUE(s.start(at(0s)));
        s.step(c.silent, at(0s));
        s.step(c.silent, at(c.t));
        d.calls.clear();
        s.stop();
        EXPECT_EQ(s.stage(), Stage::Closed) << c.name;
        EXPECT_EQ(d.calls, c.stopCalls) << c.name;
    }
}

} // namespace
