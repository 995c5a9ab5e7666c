// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound library: numbered sounds loaded from a sound library file, in file order. The file
// format is described in docs/sound-library-format.md.
#include "platform/file_read.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

inline constexpr int kSampleRate = 22050; // the game's own sounds and the device's rate

// Mono, signed 16-bit samples at `rate`, as the library file holds them (one rate for all the
// sounds of a library); the sound device converts another rate to its own.
struct Sound {
    std::string name;
    std::vector<int16_t> samples;
    int rate = kSampleRate;
};

// A sound library file refused: what() is "Not a valid Sound Library File", reason() says why.
class InvalidSoundLibrary : public std::runtime_error {
  public:
    explicit InvalidSoundLibrary(std::string reason)
        : std::runtime_error("Not a valid Sound Library File"), reason_(std::move(reason)) {}
    const std::string &reason() const { return reason_; }

  private:
    std::string reason_;
};

class SoundLibrary {
  public:
    // Replaces every sound held. Throws FileError "Cannot open file NAME" when the file cannot be
    // opened or read or is no regular file (the sounds held stay), and FileError "Not a valid
    // Sound Library File" when it is not one (no sounds are left). Loading the very file loaded
    // last (the same file, size and times) keeps the sounds it gave without reading it again.
    void LoadFromFile(const std::string &name);
    // Starts reading `name` on a thread of its own, so that the next LoadFromFile of that very
    // file (the same name, size and times as it had when read) takes its sounds instead of
    // reading it then. That load waits for the reading to end; in every other case, a fault
    // found by the reading ahead included, it reads the file itself, so it shows and keeps the
    // same as without. Nothing read ahead is held or counted until that load.
    void readAhead(const std::string &name);
    // Waits until a reading ahead has ended, keeping what it read for that load.
    void awaitReadAhead() const {
        if (readAhead_.valid())
            readAhead_.wait();
    }
    // How the last LoadFromFile that succeeded came by its sounds.
    enum class LoadedBy { Nothing, Reading, ReadAhead, AlreadyHeld };
    LoadedBy lastLoad() const { return lastLoad_; }
    // The same check on bytes in memory; throws InvalidSoundLibrary and then holds no sounds.
    // Reads nothing outside the bytes given and allocates no more than they can back, nor more
    // than the limits below.
    void loadFromBytes(const uint8_t *data, size_t size);

    int Count() const { return static_cast<int>(sounds_.size()); }
    // Sound i, 0 <= i < Count(). Shared, so that an audio output keeps playing it whatever the
    // library loads next.
    const std::shared_ptr<const Sound> &sound(int i) const {
        return sounds_[static_cast<size_t>(i)];
    }
    void clear() {
        sounds_.clear();
        loadedFrom_.reset();
    }
    void add(Sound s) {
        sounds_.push_back(std::make_shared<const Sound>(std::move(s)));
        loadedFrom_.reset();
    }

  private:
    struct ReadAheadSounds {
        std::string name;
        FileIdentity file;
        std::vector<std::shared_ptr<const Sound>> sounds;
    };
    // What readAhead() found, once it is done; nothing when it was not started or failed.
    std::optional<ReadAheadSounds> takeReadAhead();

    std::vector<std::shared_ptr<const Sound>> sounds_;
    // The file the sounds came from, while they are exactly what it gave.
    std::optional<FileIdentity> loadedFrom_;
    std::string loadedName_;
    LoadedBy lastLoad_ = LoadedBy::Nothing;
    std::future<std::optional<ReadAheadSounds>> readAhead_;
};

// The limits of the format.
inline constexpr size_t kMaxSounds = 65535;
inline constexpr size_t kMaxSoundNameBytes = 255;
inline constexpr int kMinFileSampleRate = 4000;
inline constexpr int kMaxFileSampleRate = 192000;
// A library larger than this, or whose sounds would take more, is refused before it is read:
// the game's own is under 2 MiB.
inline constexpr size_t kMaxLibraryFileBytes = 64 * 1024 * 1024;
inline constexpr size_t kMaxLibrarySampleBytes = 64 * 1024 * 1024;

// The bytes of a sound library file (the current version) holding `sounds` at kSampleRate.
// Names longer than the format allows are cut; throws std::length_error for more than
// kMaxSounds sounds or a sound of 2^32 samples or more.
std::vector<uint8_t> encodeSoundLibrary(const std::vector<Sound> &sounds);

} // namespace kv
