// SPDX-License-Identifier: GPL-3.0-or-later
// How late a sound starts when the device rests: from the sound asked for, on the game's thread,
// to the device's callback mixing its first block, with the device paused and with it closed
// (opened again on its worker). Wall time, 40 wakes each, on whatever SDL_AUDIODRIVER names
// (dummy unless set):
//   SDL_AUDIODRIVER=pulseaudio build/bench/kelvarn_bench_sdl --benchmark_filter=Wake
// The device's own buffering comes on top, as it does for every sound.
#include "audio/sdl/sdl_audio_device.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace kv;

namespace {

using Stage = DeviceSleep::Stage;

// A one-sample sound: it is over once the first block after its start has been mixed.
struct Click {
    SoundLibrary lib;
    AudioOutput out;
    Click() {
        Sound s;
        s.samples.assign(1, 1000);
        lib.add(s);
        out.setSoundLibrary(&lib);
    }
};

template <class Done> void spinUntil(Done done) {
    while (!done())
        std::this_thread::yield();
}

void wakeLatency(benchmark::State &state, Stage resting, DeviceSleep::Clock::duration closeAfter) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Click c;
    SdlAudioDevice device(c.out, closeAfter);
    if (!device.isOpen()) {
        state.SkipWithError("no sound device");
        return;
    }
    // One sound first, so that the device rests as it does in play, not fresh from its opening.
    c.out.RestartSound(0);
    spinUntil([&] { return c.out.state(0) == VoiceState::Stopped; });
    for (auto _ : state) {
        spinUntil([&] { return device.stage() == resting; });
        const auto asked = std::chrono::steady_clock::now();
        c.out.RestartSound(0);
        spinUntil([&] { return c.out.state(0) == VoiceState::Stopped; });
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    }
    state.SetLabel(std::getenv("SDL_AUDIODRIVER"));
}

// One wake a repetition, so that the median and the worst of the wakes show, not a mean.
void perWake(benchmark::internal::Benchmark *b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(40);
    b->ComputeStatistics(
        "max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
    b->ComputeStatistics(
        "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
    b->ReportAggregatesOnly(true);
}

void BM_WakeFromPause(benchmark::State &state) {
    wakeLatency(state, Stage::Paused, std::chrono::hours(1));
}
BENCHMARK(BM_WakeFromPause)->Apply(perWake);

void BM_WakeFromClosed(benchmark::State &state) {
    wakeLatency(state, Stage::Closed, std::chrono::seconds(0));
}
BENCHMARK(BM_WakeFromClosed)->Apply(perWake);

// What a sound costs beside its mixing: one short sound played and the device let rest until it
// is closed, then a moment for the close to end; the processor time of the process's threads
// (those that ended included) but this one, which only waits, per sound, for a device closed at
// once at the silence (0) and one paused a second first (1000 ms).
double cpuMs(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}
double othersCpuMs() {
    return cpuMs(RUSAGE_SELF) - cpuMs(RUSAGE_THREAD);
}

void BM_SoundAndRestCpu(benchmark::State &state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Click c;
    SdlAudioDevice device(c.out, std::chrono::milliseconds(state.range(0)));
    if (!device.isOpen()) {
        state.SkipWithError("no sound device");
        return;
    }
    spinUntil([&] { return device.stage() == Stage::Paused; });
    double cpu = 0;
    for (auto _ : state) {
        const double before = othersCpuMs();
        c.out.RestartSound(0);
        spinUntil([&] { return c.out.state(0) == VoiceState::Stopped; });
        spinUntil([&] { return device.stage() == Stage::Closed; });
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the close ends
        cpu += othersCpuMs() - before;
    }
    state.counters["cpu_ms_per_sound"] = cpu / static_cast<double>(state.iterations());
    state.SetLabel(std::getenv("SDL_AUDIODRIVER"));
}
BENCHMARK(BM_SoundAndRestCpu)
    ->ArgName("pausedMs")
    ->Arg(0)
    ->Arg(1000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
