// SPDX-License-Identifier: GPL-3.0-or-later
// The sound library file: reading good and bad files, and the library the build makes.
#include "audio/audio_output.h"
#include "audio/sound_library.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kv;

namespace {

using Bytes = std::vector<uint8_t>;

Sound make(const std::string &name, std::vector<int16_t> samples) {
    Sound s;
    s.name = name;
    s.samples = std::move(samples);
    return s;
}

void put(Bytes &b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// What the player is shown and why, for a file that does not load; empty when it loads.
struct Refusal {
    std::string shown, reason;
    bool operator==(const Refusal &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Refusal &r) {
    return os << '"' << r.shown << "\" (" << r.reason << ")";
}
Refusal refusalFromBytes(SoundLibrary &lib, const Bytes &b) {
    try {
        lib.loadFromBytes(b.data(), b.size());
    } catch (const InvalidSoundLibrary &e) {
        return {e.what(), e.reason()};
    }
    return {};
}
Refusal refusalFromFile(SoundLibrary &lib, const std::string &file) {
    try {
        lib.LoadFromFile(file);
    } catch (const FileError &e) {
        return {e.what(), e.reason()};
    }
    return {};
}

void writeFile(const test::TempDir &dir, const std::string &name, const Bytes &b) {
    dir.write(name, std::string(b.begin(), b.end()));
}

void expectSameSounds(const SoundLibrary &got, const SoundLibrary &want, const std::string &what) {
    ASSERT_EQ(got.Count(), want.Count()) << what;
    for (int i = 0; i < want.Count(); ++i) {
        EXPECT_EQ(got.sound(i)->name, want.sound(i)->name) << what << ", sound " << i;
        EXPECT_EQ(got.sound(i)->samples, want.sound(i)->samples) << what << ", sound " << i;
    }
}

TEST(SoundLibraryFile, WhatIsWrittenIsReadBackInOrder) {
    const std::vector<Sound> sounds = {
        make("theme", {0, 1, -1, 32767, -32768, 12345}),
        make("", {}),
        make(std::string(300, 'n'), {7}), // a name longer than the format holds is cut
        make("last", std::vector<int16_t>(1000, -5)),
    };
    const Bytes file = encodeSoundLibrary(sounds);
    SoundLibrary lib;
    lib.loadFromBytes(file.data(), file.size());
    ASSERT_EQ(lib.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lib.sound(i)->samples, sounds[static_cast<size_t>(i)].samples) << i;
    EXPECT_EQ(lib.sound(0)->name, "theme");
    EXPECT_EQ(lib.sound(1)->name, "");
    EXPECT_EQ(lib.sound(2)->name, std::string(255, 'n'));
}

TEST(SoundLibraryFile, TheFirstVersionWithoutARateIsStillRead) {
    const Bytes v1 = {'K', 'V', 'S', 'L', 1, 0,    1,    0,    2,   'h',
                      'i', 2,   0,   0,   0, 0x34, 0x12, 0xFF, 0xFF};
    SoundLibrary lib;
    lib.loadFromBytes(v1.data(), v1.size());
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.sound(0)->name, "hi");
    EXPECT_EQ(lib.sound(0)->samples, (std::vector<int16_t>{0x1234, -1}));
}

// A library at another rate keeps its samples as the file holds them, with their rate, for the
// sound device to convert (tests/sdl/audio_device_test.cpp).
TEST(SoundLibraryFile, SoundsAtAnotherRateKeepTheirSamplesAndRate) {
    Bytes file = encodeSoundLibrary({make("t", {1, -2, 3}), make("u", {4})});
    put(file, 8, 11025, 4);
    SoundLibrary lib;
    lib.loadFromBytes(file.data(), file.size());
    ASSERT_EQ(lib.Count(), 2);
    EXPECT_EQ(lib.sound(0)->samples, (std::vector<int16_t>{1, -2, 3}));
    EXPECT_EQ(lib.sound(0)->rate, 11025);
    EXPECT_EQ(lib.sound(1)->rate, 11025);
    AudioOutput out;
    out.setSoundLibrary(&lib);
    EXPECT_EQ(out.sampleRate(), 11025);
    SoundLibrary plain;
    plain.add(Sound{});
    out.setSoundLibrary(&plain);
    EXPECT_EQ(out.sampleRate(), kSampleRate);
}

// Every way a file can be broken; each must be refused with the library left empty.
TEST(SoundLibraryFile, BrokenFilesAreRefusedAndLeaveNoSounds) {
    // magic 0, version 4, count 6, rate 8, then "ab" {1,-2,3} at 12, "c" {} at 25; 31 bytes.
    const Bytes good = encodeSoundLibrary({make("ab", {1, -2, 3}), make("c", {})});
    ASSERT_EQ(good.size(), 31u);
    auto with = [&](size_t at, uint32_t v, int bytes) {
        Bytes b = good;
        put(b, at, v, bytes);
        return b;
    };
    struct Case {
        std::string what;
        Bytes bytes;
    };
    std::vector<Case> cases = {
        {"nothing", {}},
        {"wrong magic", with(0, 'R' | 'I' << 8 | 'F' << 16 | 'F' << 24, 4)},
        {"magic in lower case", with(0, 'k' | 'v' << 8 | 's' << 16 | 'l' << 24, 4)},
        {"version 0", with(4, 0, 2)},
        {"version 3", with(4, 3, 2)},
        {"version 65535", with(4, 0xFFFF, 2)},
        {"zero sounds",
         [&] {
             Bytes b = with(6, 0, 2);
             b.resize(12);
             return b;
         }()},
        {"zero sounds with entries after", with(6, 0, 2)},
        {"count one too high", with(6, 3, 2)},
        {"count one too low", with(6, 1, 2)},
        {"count 65535", with(6, 0xFFFF, 2)},
        {"rate 0", with(8, 0, 4)},
        {"rate too low", with(8, 3999, 4)},
        {"rate too high", with(8, 192001, 4)},
        {"rate 2^32-1", with(8, 0xFFFFFFFF, 4)},
        {"name runs past the end", with(25, 255, 1)},
        {"first name too long", with(12, 3, 1)},
        {"sample count one too high", with(15, 4, 4)},
        {"sample count 2^31", with(15, 0x80000000, 4)},
        {"sample count 2^32-1", with(15, 0xFFFFFFFF, 4)},
        {"last sample count lies", with(27, 1, 4)},
        {"a byte too many",
         [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }()},
    };
    for (size_t n = 0; n < good.size(); ++n)
        cases.push_back({"cut to " + std::to_string(n) + " bytes",
                         Bytes(good.begin(), good.begin() + static_cast<long>(n))});

    // The same bytes as a file, read in blocks: the same refusal, for the same reason.
    test::TempDir dir;
    writeFile(dir, "good.sdl", good);
    for (const Case &c : cases) {
        SoundLibrary lib;
        lib.loadFromBytes(good.data(), good.size());
        ASSERT_EQ(lib.Count(), 2);
        const Refusal fromBytes = refusalFromBytes(lib, c.bytes);
        EXPECT_EQ(fromBytes.shown, "Not a valid Sound Library File") << c.what;
        EXPECT_EQ(lib.Count(), 0) << c.what;

        lib.LoadFromFile("good.sdl");
        ASSERT_EQ(lib.Count(), 2);
        writeFile(dir, "case.sdl", c.bytes);
        EXPECT_EQ(refusalFromFile(lib, "case.sdl"), fromBytes) << c.what;
        EXPECT_EQ(lib.Count(), 0) << c.what;
    }
}

// A file is read through a small buffer for its numbers and names and straight into the
// sounds for their samples: entries of every size, tiny ones by the thousand among long ones,
// fall across the buffer's ends at every offset and must come out as the bytes hold them, at
// the game's rate and converted from another.
TEST(SoundLibraryFile, AFileReadInBlocksGivesWhatItsBytesHold) {
    std::vector<Sound> sounds;
    for (int i = 0; i < 3000; ++i) {
        const size_t length = i % 500 == 7 ? 20000 + size_t(i) : size_t(i) % 5;
        std::vector<int16_t> samples(length);
        for (size_t j = 0; j < length; ++j)
            samples[j] = static_cast<int16_t>((j * 7919 + size_t(i)) % 65536 - 32768);
        sounds.push_back(make(std::string(size_t(i) * 13 % 256, char('a' + i % 26)), samples));
    }
    test::TempDir dir;
    for (const uint32_t rate : {22050u, 11025u}) {
        Bytes bytes = encodeSoundLibrary(sounds);
        put(bytes, 8, rate, 4);
        writeFile(dir, "many.sdl", bytes);
        SoundLibrary fromBytes, fromFile;
        fromBytes.loadFromBytes(bytes.data(), bytes.size());
        fromFile.LoadFromFile("many.sdl");
        expectSameSounds(fromFile, fromBytes, std::to_string(rate) + " Hz");
        if (rate == kSampleRate) {
            EXPECT_EQ(fromFile.sound(2507)->samples, sounds[2507].samples);
        }
    }
}

// Read ahead, a library is taken by the next load of that very file; a file changed, removed
// or bad in the meantime is read at the load as it is then, as if nothing had been read ahead.
TEST(SoundLibraryFile, ALoadTakesWhatWasReadAheadOnlyFromTheSameFile) {
    const Bytes a = encodeSoundLibrary({make("a", {1, 2, 3})});
    const Bytes b = encodeSoundLibrary({make("b", {4}), make("bb", {5, 6})}); // another size
    const Bytes junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    using LoadedBy = SoundLibrary::LoadedBy;
    struct Case {
        std::string what;
        std::optional<Bytes> ahead, atLoad; // the file when read ahead, at the load; none: missing
        bool awaited;                       // the reading ahead is done before the file changes
        Refusal refusal;
        LoadedBy by;
        std::string firstName;
    };
    const Refusal missing{"Cannot open file x.sdl", "No such file or directory"};
    const Refusal notALibrary{"Not a valid Sound Library File", "it does not begin with KVSL"};
    const Case cases[] = {
        {"the same file", a, a, true, {}, LoadedBy::ReadAhead, "a"},
        {"the same file, still being read", a, a, false, {}, LoadedBy::ReadAhead, "a"},
        {"written anew since", a, b, true, {}, LoadedBy::Reading, "b"},
        {"removed since", a, std::nullopt, true, missing, LoadedBy::Nothing, ""},
        {"made bad since", a, junk, true, notALibrary, LoadedBy::Nothing, ""},
        {"missing, then there", std::nullopt, a, true, {}, LoadedBy::Reading, "a"},
        {"bad, then mended", junk, b, true, {}, LoadedBy::Reading, "b"},
        {"bad all along", junk, junk, true, notALibrary, LoadedBy::Nothing, ""},
        {"missing all along", std::nullopt, std::nullopt, true, missing, LoadedBy::Nothing, ""},
    };
    for (const Case &c : cases) {
        test::TempDir dir;
        const auto place = [&](const std::optional<Bytes> &content) {
            if (content)
                writeFile(dir, "x.sdl", *content);
            else
                std::filesystem::remove(dir.path() / "x.sdl");
        };
        place(c.ahead);
        SoundLibrary lib;
        lib.readAhead("x.sdl");
        if (c.awaited) {
            lib.awaitReadAhead();
            EXPECT_EQ(lib.Count(), 0) << c.what << ": nothing is held before the load";
            if (c.atLoad != c.ahead)
                place(c.atLoad);
        }
        EXPECT_EQ(refusalFromFile(lib, "x.sdl"), c.refusal) << c.what;
        EXPECT_EQ(lib.lastLoad(), c.by) << c.what;
        EXPECT_EQ(lib.Count() ? lib.sound(0)->name : "", c.firstName) << c.what;
    }

    // Read ahead under one name, loaded under another: the other file is read.
    test::TempDir dir;
    writeFile(dir, "x.sdl", a);
    writeFile(dir, "y.sdl", b);
    SoundLibrary lib;
    lib.readAhead("x.sdl");
    lib.LoadFromFile("y.sdl");
    EXPECT_EQ(lib.lastLoad(), LoadedBy::Reading);
    EXPECT_EQ(lib.Count(), 2);
}

TEST(SoundLibraryFile, LoadingFromFileReportsWhatWentWrong) {
    test::TempDir dir;
    const Bytes two = encodeSoundLibrary({make("a", {1}), make("b", {2})});
    dir.write("two.sdl", std::string(two.begin(), two.end()));
    dir.write("junk.sdl", "this is no library");
    std::filesystem::create_directory(dir.path() / "folder.sdl");

    SoundLibrary lib;
    lib.LoadFromFile("two.sdl");
    ASSERT_EQ(lib.Count(), 2);

    struct Case {
        const char *file;
        const char *error;
        int countAfter;
    } cases[] = {
        {"missing.sdl", "Cannot open file missing.sdl", 2}, // keeps what it held
        {"folder.sdl", "Cannot open file folder.sdl", 2},
        {"junk.sdl", "Not a valid Sound Library File", 0},
        {"missing.sdl", "Cannot open file missing.sdl", 0},
    };
    for (const Case &c : cases) {
        try {
            lib.LoadFromFile(c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.error) << c.file;
        }
        EXPECT_EQ(lib.Count(), c.countAfter) << c.file;
    }
    lib.LoadFromFile("two.sdl");
    EXPECT_EQ(lib.Count(), 2);
}

// The library the build makes for the game, from the synthesized sounds.
TEST(BuiltSoundLibrary, HoldsSeventeenSoundsFitForTheirCues) {
    SoundLibrary lib;
    lib.LoadFromFile(std::string(KELVARN_GAME_DIR) + "/sndfx.sdl");
    ASSERT_EQ(lib.Count(), 17);

    auto peak = [&](int k) {
        int p = 0;
        for (int16_t v : lib.sound(k)->samples)
            p = std::max(p, std::abs(int(v)));
        return p;
    };
    auto dbfs = [](int level) { return 20.0 * std::log10(level / 32768.0); };
    const int loops[] = {0, 11};
    for (int k = 0; k < 17; ++k) {
        const auto &s = lib.sound(k)->samples;
        ASSERT_FALSE(s.empty()) << k;
        // One sound alone never reaches the mixer's limiter.
        EXPECT_LE(peak(k), static_cast<int>(AudioOutput::kLimiterKnee)) << k;
        const double seconds = static_cast<double>(s.size()) / kSampleRate;
        if (std::find(std::begin(loops), std::end(loops), k) != std::end(loops)) {
            EXPECT_GE(seconds, 4.0) << k;
            EXPECT_LE(dbfs(peak(k)), -8.0) << k; // music under the cues
            // No click where the loop joins: the step from the last sample back to the first
            // is no bigger than the steps the tune makes anyway.
            std::vector<int> steps;
            for (size_t i = 1; i < s.size(); ++i)
                steps.push_back(std::abs(s[i] - s[i - 1]));
            std::sort(steps.begin(), steps.end());
            const int typical = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::abs(s.front() - s.back()), typical) << k;
        } else {
            EXPECT_LE(seconds, 3.0) << k;
            // One-shots start and end in silence, so starting or finishing them does not click.
            EXPECT_LE(std::abs(int(s.front())), 100) << k;
            EXPECT_LE(std::abs(int(s.back())), 100) << k;
        }
    }
    for (int k : {2, 3, 4, 7, 8, 9, 10, 14, 15})
        EXPECT_GE(dbfs(peak(k)), -7.0) << k; // loud cues
    for (int k : {1, 5, 12, 13, 16})
        EXPECT_LT(peak(k), peak(9)) << k; // quieter ones
    EXPECT_LE(dbfs(peak(6)), -24.0);      // never played
}

// Laptop and phone speakers give little below 150 Hz: the cues heard most often (building,
// shots, hits, the computer's new cannon) keep most of their energy above it, and are as loud
// as the click in the band such speakers carry, 250 Hz to 4 kHz.
TEST(BuiltSoundLibrary, FrequentCuesCarryOnSmallSpeakers) {
    SoundLibrary lib;
    lib.LoadFromFile(std::string(KELVARN_GAME_DIR) + "/sndfx.sdl");
    ASSERT_EQ(lib.Count(), 17);
    // Second-order sections (RBJ), two of each for a steeper slope.
    struct Biquad {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        static Biquad make(bool high, double hz) {
            const double w = 2 * std::numbers::pi * hz / kSampleRate, c = std::cos(w);
            const double alpha = std::sin(w) / std::numbers::sqrt2; // Q = 1/sqrt(2)
            const double a0 = 1 + alpha;
            const double k = high ? (1 + c) / 2 : (1 - c) / 2;
            return {k / a0, (high ? -2 * k : 2 * k) / a0, k / a0, -2 * c / a0, (1 - alpha) / a0};
        }
        double run(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    auto filtered = [&](int k, std::vector<Biquad> chain) {
        std::vector<double> out;
        for (int16_t v : lib.sound(k)->samples) {
            double x = v / 32768.0;
            for (Biquad &b : chain)
                x = b.run(x);
            out.push_back(x);
        }
        return out;
    };
    auto energy = [](const std::vector<double> &s) {
        double e = 0;
        for (double x : s)
            e += x * x;
        return e;
    };
    // The loudest 30 ms of a signal, as an RMS level in dB.
    auto loudest = [](const std::vector<double> &s) {
        const size_t n = static_cast<size_t>(kSampleRate * 3 / 100);
        double acc = 0, best = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            acc += s[i] * s[i];
            if (i >= n)
                acc -= s[i - n] * s[i - n];
            best = std::max(best, acc / static_cast<double>(std::min(i + 1, n)));
        }
        return 10 * std::log10(best);
    };
    auto band = [&](int k) {
        return filtered(k, {Biquad::make(true, 250), Biquad::make(true, 250),
                            Biquad::make(false, 4000), Biquad::make(false, 4000)});
    };
    const double clickBand = loudest(band(1));
    for (int k : {2, 8, 9, 10, 15, 16}) {
        const double low =
            energy(filtered(k, {Biquad::make(false, 150), Biquad::make(false, 150)}));
        const double all = energy(filtered(k, {}));
        EXPECT_LT(low / all, 0.5) << "sound " << k << " below 150 Hz: " << low / all;
        EXPECT_GE(loudest(band(k)), clickBand - 6.0)
            << "sound " << k << " in 250 Hz to 4 kHz: " << loudest(band(k)) << " dB, the click "
            << clickBand;
    }
}

} // namespace
