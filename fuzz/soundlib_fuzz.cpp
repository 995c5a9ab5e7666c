// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a sound library file: the reader either loads sounds that the bytes hold or
// refuses the file, holding no sounds then, and reads the same bytes as a file alike; it never
// reads past the end (the sanitizers see to that, as the input buffer is exactly `size` long) and
// never allocates more than the bytes can back. Whatever loaded then plays: every voice looping,
// mixed, stopped.
#include "audio/audio_output.h"
#include "audio/little_endian.h"
#include "audio/sound_library.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The input as a file, opened by name as the game opens sndfx.sdl: one file in memory,
// rewritten for every input.
std::string inputAsFile(const uint8_t *data, size_t size) {
    static const int fd = memfd_create("soundlib-input", MFD_CLOEXEC);
    CHECK(fd >= 0);
    CHECK(ftruncate(fd, 0) == 0);
    CHECK(size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
    return "/proc/self/fd/" + std::to_string(fd);
}

// The game reads a file in blocks, not bytes in memory: it must come to the same sounds as
// `fromBytes`, or to the same refusal for the same `reason` (empty when the bytes loaded).
void checkTheFileReadsAlike(const uint8_t *data, size_t size, const std::string &reason,
                            const kv::SoundLibrary &fromBytes) {
    kv::SoundLibrary lib;
    try {
        lib.LoadFromFile(inputAsFile(data, size));
    } catch (const kv::FileError &e) {
        CHECK(std::strcmp(e.what(), "Not a valid Sound Library File") == 0);
        CHECK(!reason.empty() && e.reason() == reason);
        CHECK(lib.Count() == 0);
        return;
    }
    CHECK(reason.empty() && lib.Count() == fromBytes.Count());
    for (int i = 0; i < lib.Count(); ++i) {
        CHECK(lib.sound(i)->name == fromBytes.sound(i)->name);
        CHECK(lib.sound(i)->samples == fromBytes.sound(i)->samples);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kv::SoundLibrary lib;
    lib.add(kv::Sound{"held before", std::vector<int16_t>(10, 1)});
    try {
        lib.loadFromBytes(data, size);
    } catch (const kv::InvalidSoundLibrary &e) {
        CHECK(std::strcmp(e.what(), "Not a valid Sound Library File") == 0);
        CHECK(lib.Count() == 0); // a refused file leaves no sounds, not the old ones
        checkTheFileReadsAlike(data, size, e.reason(), lib);
        return 0;
    }
    checkTheFileReadsAlike(data, size, "", lib);

    // It was a library: the header says how, and every sound came from the bytes.
    CHECK(size >= 8 && std::memcmp(data, "KVSL", 4) == 0);
    const uint32_t version = kv::ReadLittleEndian(data + 4, 2);
    CHECK(version == 1 || version == 2);
    CHECK(lib.Count() >= 1 && uint32_t(lib.Count()) == kv::ReadLittleEndian(data + 6, 2));
    const uint32_t rate =
        version == 2 ? kv::ReadLittleEndian(data + 8, 4) : uint32_t(kv::kSampleRate);
    CHECK(rate >= uint32_t(kv::kMinFileSampleRate) && rate <= uint32_t(kv::kMaxFileSampleRate));

    size_t at = version == 2 ? 12 : 8;
    for (int i = 0; i < lib.Count(); ++i) {
        const kv::Sound &s = *lib.sound(i);
        CHECK(at < size);
        const size_t nameLen = data[at];
        CHECK(s.name.size() == nameLen && std::memcmp(s.name.data(), data + at + 1, nameLen) == 0);
        at += 1 + nameLen;
        CHECK(at + 4 <= size);
        const size_t samples = kv::ReadLittleEndian(data + at, 4);
        at += 4;
        CHECK(samples <= (size - at) / 2);
        // At any rate, the samples as the file holds them, with the file's rate.
        CHECK(s.rate == int(rate));
        CHECK(s.samples.size() == samples);
        for (size_t j = 0; j < samples; ++j)
            CHECK(uint16_t(s.samples[j]) == kv::ReadLittleEndian(data + at + 2 * j, 2));
        at += 2 * samples;
    }
    CHECK(at == size); // nothing after the last sound
    size_t held = 0;
    for (int i = 0; i < lib.Count(); ++i)
        held += lib.sound(i)->samples.size();
    CHECK(held * 2 <= kv::kMaxLibrarySampleBytes);

    kv::AudioOutput out;
    out.setSoundLibrary(&lib);
    CHECK(out.voiceCount() == lib.Count());
    for (int k = -1; k <= lib.Count() && k < 40; ++k)
        out.LoopSound(k); // numbers it lacks do nothing
    int16_t buf[512];
    out.mix(buf, 512);
    for (int k = 0; k < lib.Count() && k < 40; k += 2)
        out.RestartSound(k);
    for (int k = 1; k < lib.Count() && k < 40; k += 2)
        out.StopSound(k);
    out.mix(buf, 300);
    lib.clear(); // the voices keep their sounds
    out.mix(buf, 512);
    return 0;
}
