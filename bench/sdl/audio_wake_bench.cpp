// SPDX-License-Identifier: GPL-3.0-or-later
// How late a sound starts when the device rests: from the sound asked for, on the game's thread,
// to the device's callback mixing its first block, with the device paused and with it closed
// (opened again on its worker). Wall time, on whatever SDL_AUDIODRIVER names (dummy unless set):
//   SDL_AUDIODRIVER=pulseaudio build/bench/kelvarn_bench_sdl --benchmark_filter=Wake
// The device's own buffering comes on top, as it does for every sound.
#include "audio/sdl/sdl_audio_device.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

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

void BM_WakeFromPause(benchmark::State &state) {
    wakeLatency(state, Stage::Paused, std::chrono::hours(1));
}
BENCHMARK(BM_WakeFromPause)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_WakeFromClosed(benchmark::State &state) {
    wakeLatency(state, Stage::Closed, std::chrono::seconds(0));
}
BENCHMARK(BM_WakeFromClosed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
