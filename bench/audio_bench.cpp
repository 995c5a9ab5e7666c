// SPDX-License-Identifier: GPL-3.0-or-later
// Mixing: one second of sound with every voice of a 17-sound library playing at once, in the
// block size the SDL device asks for.
#include "audio/audio_output.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

void BM_MixOneSecondAllVoices(benchmark::State &state) {
    kv::SoundLibrary lib;
    for (int k = 0; k < 17; ++k) {
        kv::Sound s;
        // Lengths that differ, so that the voices wrap at different places.
        s.samples.resize(static_cast<size_t>(5000 + 997 * k));
        for (size_t i = 0; i < s.samples.size(); ++i)
            s.samples[i] =
                static_cast<int16_t>(std::lround(3000 * std::sin(0.01 * double(i) * (k + 1))));
        lib.add(std::move(s));
    }
    kv::AudioOutput out;
    out.setSoundLibrary(&lib);
    for (int k = 0; k < 17; ++k)
        out.LoopSound(k);

    constexpr int kBlock = 512;
    std::vector<int16_t> buf(kBlock);
    for (auto _ : state) {
        for (int done = 0; done < kv::kSampleRate; done += kBlock) {
            out.mix(buf.data(), std::min(kBlock, kv::kSampleRate - done));
            benchmark::DoNotOptimize(buf.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(
        double(kv::kSampleRate) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x realtime"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecondAllVoices)->Unit(benchmark::kMicrosecond);

} // namespace
