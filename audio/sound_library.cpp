#include "audio/sound_library.h"

#include "audio/little_endian.h"
#include "audio/resample.h"

#include <cstring>
#include <stdexcept>

namespace kv {

namespace {
constexpr char kMagic[4] = {'K', 'V', 'S', 'L'};
// Version 1 had no sample rate field and was always at 22050 Hz; it is still read.
constexpr uint16_t kVersion = 2;

[[noreturn]] void invalid(const std::string &reason) {
    throw InvalidSoundLibrary(reason);
}

// Reads little-endian values; every read is checked against the bytes that are left.
struct Reader {
    const uint8_t *p;
    size_t left;
    const uint8_t *take(size_t n) {
        if (n > left)
            invalid("it is cut short");
        const uint8_t *at = p;
        p += n;
        left -= n;
        return at;
    }
    uint32_t u(int bytes) {
        return ReadLittleEndian(take(static_cast<size_t>(bytes)), bytes);
    }
};

// The smallest entry: a name length byte and a sample count.
constexpr size_t kMinEntryBytes = 1 + 4;
} // namespace

void SoundLibrary::loadFromBytes(const uint8_t *data, size_t size) {
    clear();
    Reader r{data, size};
    if (std::memcmp(r.take(4), kMagic, 4) != 0)
        invalid("it does not begin with KVSL");
    const uint32_t version = r.u(2);
    if (version != 1 && version != kVersion)
        invalid("version " + std::to_string(version) + " is not one this game reads");
    const uint32_t count = r.u(2);
    uint32_t rate = kSampleRate;
    if (version >= 2)
        rate = r.u(4);
    if (rate < uint32_t(kMinFileSampleRate) || rate > uint32_t(kMaxFileSampleRate))
        invalid("a sample rate of " + std::to_string(rate) + " Hz");
    // A library without sounds is of no use to anyone; a count the bytes cannot hold is a lie.
    if (count == 0)
        invalid("it holds no sounds");
    if (count > r.left / kMinEntryBytes)
        invalid("it is cut short");

    std::vector<std::shared_ptr<const Sound>> loaded;
    loaded.reserve(count);
    uint64_t heldSamples = 0; // at the game's rate, over all sounds so far
    for (uint32_t i = 0; i < count; ++i) {
        Sound s;
        const uint32_t nameLen = r.u(1);
        const uint8_t *name = r.take(nameLen);
        s.name.assign(reinterpret_cast<const char *>(name), nameLen);
        const uint32_t samples = r.u(4);
        if (samples > r.left / 2)
            invalid("sound " + std::to_string(i) + " runs past the end of the file");
        heldSamples += resampledLength(samples, static_cast<int>(rate), kSampleRate);
        if (heldSamples * 2 > kMaxLibrarySampleBytes)
            invalid("its sounds would take more than " + DescribeSize(kMaxLibrarySampleBytes) +
                    " at " + std::to_string(kSampleRate) + " Hz");
        const uint8_t *pcm = r.take(size_t(samples) * 2);
        s.samples.resize(samples);
        for (uint32_t j = 0; j < samples; ++j)
            s.samples[j] = static_cast<int16_t>(uint16_t(pcm[2 * j] | (pcm[2 * j + 1] << 8)));
        if (rate != uint32_t(kSampleRate))
            s.samples = resampleMono(s.samples, static_cast<int>(rate), kSampleRate);
        loaded.push_back(std::make_shared<const Sound>(std::move(s)));
    }
    if (r.left != 0) // trailing bytes: not a file this program wrote
        invalid(std::to_string(r.left) + " bytes after the last sound");
    sounds_ = std::move(loaded);
}

void SoundLibrary::LoadFromFile(const std::string &name) {
    RegularFile file(name, "Cannot open file " + name);
    if (loadedFrom_ && *loadedFrom_ == file.identity() && loadedName_ == name)
        return; // the file loaded last, untouched since: its sounds are held already
    const char *const notALibrary = "Not a valid Sound Library File";
    if (uint64_t(file.identity().size) > kMaxLibraryFileBytes) {
        clear();
        throw FileError(notALibrary, name, "larger than " + DescribeSize(kMaxLibraryFileBytes));
    }
    const std::vector<uint8_t> bytes = file.readAll(kMaxLibraryFileBytes);
    try {
        loadFromBytes(bytes.data(), bytes.size());
    } catch (const InvalidSoundLibrary &e) {
        throw FileError(e.what(), name, e.reason());
    }
    loadedFrom_ = file.identity();
    loadedName_ = name;
}

std::vector<uint8_t> encodeSoundLibrary(const std::vector<Sound> &sounds) {
    if (sounds.size() > kMaxSounds)
        throw std::length_error("too many sounds for a sound library");
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    AppendLittleEndian(out, kVersion, 2);
    AppendLittleEndian(out, static_cast<uint32_t>(sounds.size()), 2);
    AppendLittleEndian(out, kSampleRate, 4);
    for (const Sound &s : sounds) {
        if (s.samples.size() > UINT32_MAX)
            throw std::length_error("sound too long for a sound library");
        const size_t n = std::min(s.name.size(), kMaxSoundNameBytes);
        AppendLittleEndian(out, static_cast<uint32_t>(n), 1);
        out.insert(out.end(), s.name.begin(), s.name.begin() + static_cast<std::ptrdiff_t>(n));
        AppendLittleEndian(out, static_cast<uint32_t>(s.samples.size()), 4);
        for (int16_t v : s.samples)
            AppendLittleEndian(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

} // namespace kv
