// SPDX-License-Identifier: GPL-3.0-or-later
// pack_sounds: packs WAV files into a sound library file for the game.
//
//   pack_sounds OUTPUT.sdl INPUT.wav... [@LIST]
//
// The sounds are numbered in the order given; an argument @LIST reads further WAV file names
// from LIST, one a line (blank lines skipped). Each sound is named after its file without the
// extension. Any integer PCM WAV (8, 16, 24 or 32 bits, mono or more channels, any rate) is
// converted to the library's mono 16-bit samples at 22050 Hz. The output is written in full
// or not at all.
#include "audio/sound_library.h"
#include "audio/wav_file.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// `in` at `from` Hz converted by SDL's audio stream to the library's rate; false if SDL cannot.
bool toLibraryRate(const std::vector<int16_t> &in, int from, std::vector<int16_t> &out) {
    if (from == kv::kSampleRate) {
        out = in;
        return true;
    }
    SDL_AudioStream *s =
        SDL_NewAudioStream(AUDIO_S16SYS, 1, from, AUDIO_S16SYS, 1, kv::kSampleRate);
    if (!s)
        return false;
    bool ok = true;
    constexpr size_t kChunk = 1 << 16; // samples put at a time
    for (size_t i = 0; ok && i < in.size(); i += kChunk) {
        const size_t n = std::min(kChunk, in.size() - i);
        ok = SDL_AudioStreamPut(s, in.data() + i, static_cast<int>(n * sizeof(int16_t))) == 0;
    }
    ok = ok && SDL_AudioStreamFlush(s) == 0;
    out.clear();
    while (ok && SDL_AudioStreamAvailable(s) > 0) {
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(SDL_AudioStreamAvailable(s)) / sizeof(int16_t) + 1);
        const int got = SDL_AudioStreamGet(s, out.data() + at,
                                           static_cast<int>((out.size() - at) * sizeof(int16_t)));
        ok = got >= 0;
        out.resize(at + static_cast<size_t>(std::max(got, 0)) / sizeof(int16_t));
        if (got == 0)
            break;
    }
    SDL_FreeAudioStream(s);
    return ok;
}

bool readFile(const std::string &path, std::vector<uint8_t> &bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool addList(const std::string &listPath, std::vector<std::string> &inputs) {
    std::ifstream in(listPath);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            inputs.push_back(line);
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.sdl INPUT.wav... [@LIST]\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    std::vector<std::string> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.size() > 1 && a[0] == '@') {
            if (!addList(a.substr(1), inputs)) {
                std::fprintf(stderr, "pack_sounds: cannot read the list %s\n", a.c_str() + 1);
                return 1;
            }
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "pack_sounds: no WAV files given\n");
        return 2;
    }
    if (inputs.size() > kv::kMaxSounds) {
        std::fprintf(stderr, "pack_sounds: at most %zu sounds fit in a library\n", kv::kMaxSounds);
        return 1;
    }

    std::vector<kv::Sound> sounds;
    for (const std::string &path : inputs) {
        std::vector<uint8_t> bytes;
        if (!readFile(path, bytes)) {
            std::fprintf(stderr, "pack_sounds: cannot read %s\n", path.c_str());
            return 1;
        }
        kv::MonoPcm pcm;
        try {
            pcm = kv::decodeWav(bytes.data(), bytes.size());
        } catch (const kv::WavError &e) {
            std::fprintf(stderr, "pack_sounds: %s: %s\n", path.c_str(), e.what());
            return 1;
        }
        kv::Sound s;
        s.name = std::filesystem::path(path).stem().string();
        if (s.name.size() > kv::kMaxSoundNameBytes)
            s.name.resize(kv::kMaxSoundNameBytes);
        if (!toLibraryRate(pcm.samples, pcm.rate, s.samples)) {
            std::fprintf(stderr, "pack_sounds: %s: %s\n", path.c_str(), SDL_GetError());
            return 1;
        }
        if (s.samples.size() > UINT32_MAX) {
            std::fprintf(stderr, "pack_sounds: %s is too long\n", path.c_str());
            return 1;
        }
        sounds.push_back(std::move(s));
    }

    const std::vector<uint8_t> lib = kv::encodeSoundLibrary(sounds);
    // Written beside the target and renamed over it, so that a failed run leaves no half file.
    const std::string temp = output + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(lib.data()),
                  static_cast<std::streamsize>(lib.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "pack_sounds: cannot write %s\n", temp.c_str());
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, output, ec);
    if (ec) {
        std::fprintf(stderr, "pack_sounds: cannot write %s: %s\n", output.c_str(),
                     ec.message().c_str());
        std::filesystem::remove(temp, ec);
        return 1;
    }
    std::printf("pack_sounds: %zu sounds, %zu bytes -> %s\n", sounds.size(), lib.size(),
                output.c_str());
    return 0;
}
