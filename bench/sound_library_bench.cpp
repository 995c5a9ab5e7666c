// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a sound library: the largest that the game takes, at the lowest rate and at the
// highest (both converted to the game's rate), and the game's own library, read whole or in
// blocks. Each iteration reads the file from disk and decodes it, as an activation of the
// window does when the file has changed; the activations that need not read it are timed too.
#include "audio/sound_library.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A library at `rate` with as many samples as the limits allow: its sounds at the game's rate
// fill kMaxLibrarySampleBytes, or the file fills kMaxLibraryFileBytes, whichever comes first.
std::string largestLibrary(int rate) {
    const uint64_t byOutput = kv::kMaxLibrarySampleBytes / 2 * uint64_t(rate) / kv::kSampleRate;
    const uint64_t byFile = (kv::kMaxLibraryFileBytes - 12 - 17 * 5) / 2;
    const uint64_t total = std::min(byOutput, byFile) * 99 / 100; // a little room for rounding
    std::vector<kv::Sound> sounds(17);
    for (size_t k = 0; k < sounds.size(); ++k) {
        sounds[k].samples.resize(total / sounds.size());
        for (size_t i = 0; i < sounds[k].samples.size(); ++i)
            sounds[k].samples[i] = static_cast<int16_t>(
                std::lround(8000 * std::sin(0.05 * double(i) * double(k + 1))));
    }
    std::vector<uint8_t> bytes = kv::encodeSoundLibrary(sounds);
    // The rate field: the samples are taken as recorded at `rate`.
    for (int i = 0; i < 4; ++i)
        bytes[8 + size_t(i)] = static_cast<uint8_t>(uint32_t(rate) >> (8 * i));
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("kelvarn-bench-" + std::to_string(getpid()) + "-" + std::to_string(rate) + ".sdl"))
            .string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

void BM_LoadLargestLibrary(benchmark::State &state) {
    const int rate = static_cast<int>(state.range(0));
    const std::string path = largestLibrary(rate);
    for (auto _ : state) {
        kv::SoundLibrary lib; // a new one: nothing held to keep
        lib.LoadFromFile(path);
        benchmark::DoNotOptimize(lib.Count());
    }
    state.counters["file MiB"] = double(std::filesystem::file_size(path)) / (1 << 20);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLargestLibrary)->Arg(4000)->Arg(192000)->Unit(benchmark::kMillisecond);

// The game's own library loaded into a new library, as the first activation does. Arg 0 reads
// the whole file into memory first and copies the sounds out of it (how it was loaded before);
// arg 1 reads it in blocks, the samples straight into their sounds. The memory of a new game is
// new to it: before each load, malloc_trim hands every free page back to the system, so that
// each load pays for its page faults as the game does.
void BM_LoadShippedLibrary(benchmark::State &state) {
    const std::string path = std::string(KELVARN_GAME_DIR) + "/sndfx.sdl";
    const bool inBlocks = state.range(0) != 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_unique<kv::SoundLibrary>();
        malloc_trim(0);
        const long before = minorFaults();
        state.ResumeTiming();
        if (inBlocks) {
            lib->LoadFromFile(path);
        } else {
            kv::RegularFile file(path, "Cannot open file " + path);
            const std::vector<uint8_t> bytes = file.readAll(kv::kMaxLibraryFileBytes);
            lib->loadFromBytes(bytes.data(), bytes.size());
        }
        benchmark::DoNotOptimize(lib->Count());
        state.PauseTiming();
        faults += minorFaults() - before;
        lib.reset();
        state.ResumeTiming();
    }
    state.counters["page faults"] =
        benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadShippedLibrary)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first activation when the library was read ahead: the file is opened and checked, and
// the sounds read are taken.
void BM_ActivationAfterReadingAhead(benchmark::State &state) {
    const std::string path = std::string(KELVARN_GAME_DIR) + "/sndfx.sdl";
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_unique<kv::SoundLibrary>();
        lib->readAhead(path);
        lib->awaitReadAhead();
        state.ResumeTiming();
        lib->LoadFromFile(path);
        benchmark::DoNotOptimize(lib->Count());
        state.PauseTiming();
        if (lib->lastLoad() != kv::SoundLibrary::LoadedBy::ReadAhead)
            state.SkipWithError("the sounds read ahead were not taken");
        lib.reset();
        state.ResumeTiming();
    }
}
// Each iteration reads the library ahead outside the timing, some 2 ms: a fixed count keeps
// the run short.
BENCHMARK(BM_ActivationAfterReadingAhead)->Iterations(300)->Unit(benchmark::kMicrosecond);

// An activation with the library unchanged: the file is opened and looked at, not read.
void BM_ActivationWithTheSameLibrary(benchmark::State &state) {
    kv::SoundLibrary lib;
    const std::string path = std::string(KELVARN_GAME_DIR) + "/sndfx.sdl";
    lib.LoadFromFile(path);
    for (auto _ : state) {
        lib.LoadFromFile(path);
        benchmark::DoNotOptimize(lib.Count());
    }
}
BENCHMARK(BM_ActivationWithTheSameLibrary)->Unit(benchmark::kMicrosecond);

} // namespace
