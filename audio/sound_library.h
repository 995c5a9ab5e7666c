#pragma once
// The sound library: numbered sounds loaded from a sound library file, in file order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

inline constexpr int kSampleRate = 22050; // every sound is mono, signed 16-bit, at this rate

struct Sound {
    std::string name;
    std::vector<int16_t> samples;
};

class SoundLibrary {
public:
    // Replaces every sound held. Throws std::runtime_error "Cannot open file NAME" when the file
    // cannot be opened (the sounds held stay), and "Not a valid Sound Library File" when it is
    // not one (no sounds are left).
    void LoadFromFile(const std::string& name);
    // The same check on bytes in memory; throws "Not a valid Sound Library File".
    void LoadFromBytes(const uint8_t* data, size_t size);

    int Count() const { return static_cast<int>(sounds_.size()); }
    const std::shared_ptr<const Sound>& sound(int i) const { return sounds_[static_cast<size_t>(i)]; }
    void clear() { sounds_.clear(); }
    void add(Sound s) { sounds_.push_back(std::make_shared<const Sound>(std::move(s))); }

private:
    std::vector<std::shared_ptr<const Sound>> sounds_;
};

// Builds the bytes of a sound library file from sounds (used by the packing tool and tests).
std::vector<uint8_t> encodeSoundLibrary(const std::vector<Sound>& sounds);

} // namespace kv
