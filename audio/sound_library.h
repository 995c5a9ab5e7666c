#pragma once
// The sound library: numbered sounds loaded from a sound library file, in file order. The file
// format is described in docs/sound-library-format.md.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

inline constexpr int kSampleRate = 22050; // every sound held is mono, signed 16-bit, at this rate

struct Sound {
    std::string name;
    std::vector<int16_t> samples;
};

class SoundLibrary {
  public:
    // Replaces every sound held. Throws std::runtime_error "Cannot open file NAME" when the file
    // cannot be opened or read (the sounds held stay), and "Not a valid Sound Library File" when
    // it is not one (no sounds are left).
    void LoadFromFile(const std::string &name);
    // The same check on bytes in memory; throws "Not a valid Sound Library File" and then holds
    // no sounds. Reads nothing outside the bytes given and allocates no more than they can back.
    void loadFromBytes(const uint8_t *data, size_t size);

    int Count() const { return static_cast<int>(sounds_.size()); }
    // Sound i, 0 <= i < Count(). Shared, so that an audio output keeps playing it whatever the
    // library loads next.
    const std::shared_ptr<const Sound> &sound(int i) const {
        return sounds_[static_cast<size_t>(i)];
    }
    void clear() { sounds_.clear(); }
    void add(Sound s) { sounds_.push_back(std::make_shared<const Sound>(std::move(s))); }

  private:
    std::vector<std::shared_ptr<const Sound>> sounds_;
};

// The limits of the format.
inline constexpr size_t kMaxSounds = 65535;
inline constexpr size_t kMaxSoundNameBytes = 255;
inline constexpr int kMinFileSampleRate = 4000;
inline constexpr int kMaxFileSampleRate = 192000;

// The bytes of a sound library file (the current version) holding `sounds` at kSampleRate.
// Names longer than the format allows are cut; throws std::length_error for more than
// kMaxSounds sounds or a sound of 2^32 samples or more.
std::vector<uint8_t> encodeSoundLibrary(const std::vector<Sound> &sounds);

} // namespace kv
