// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures' start-up cost, for the choice of how they are carried: every picture of the game
// decoded by SDL2_image from the bytes carried in the executable, against the same PNG files
// read from a folder beside the game and decoded (what installing them as files would cost).
#include "platform/assets.h"
#include "platform/sdl/png_pictures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void BM_DecodeEveryPictureFromTheExecutable(benchmark::State &state) {
    const std::vector<std::string> names = kv::AssetNames();
    for (auto _ : state) {
        size_t pixels = 0;
        for (const std::string &n : names) {
            const kv::PngBytes png = kv::AssetPng(n);
            pixels += kv::decodePng(png.data, png.size).pixels.size();
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["pictures"] = static_cast<double>(names.size());
}
BENCHMARK(BM_DecodeEveryPictureFromTheExecutable)->Unit(benchmark::kMillisecond);

void BM_DecodeEveryPictureFromFiles(benchmark::State &state) {
    const std::string dir = std::string(KELVARN_SOURCE_DIR) + "/assets/";
    const std::vector<std::string> names = kv::AssetNames();
    for (auto _ : state) {
        size_t pixels = 0;
        for (const std::string &n : names) {
            std::ifstream in(dir + n + ".png", std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
            pixels += kv::decodePng(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size())
                          .pixels.size();
        }
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_DecodeEveryPictureFromFiles)->Unit(benchmark::kMillisecond);

} // namespace
