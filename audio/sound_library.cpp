// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sound_library.h"

#include "audio/little_endian.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace kv {

namespace {
constexpr char kMagic[4] = {'K', 'V', 'S', 'L'};
// Version 1 had no sample rate field and was always at 22050 Hz; it is still read.
constexpr uint16_t kVersion = 2;

[[noreturn]] void invalid(const std::string &reason) {
    throw InvalidSoundLibrary(reason);
}

// The bytes of a library held in memory. left() is what is still to come; every take is
// checked against it.
class BytesSource {
  public:
    BytesSource(const uint8_t *data, size_t size) : p_(data), left_(size) {}
    size_t left() const { return left_; }
    // A few bytes (a number, a name), valid until the next take.
    const uint8_t *take(size_t n) {
        if (n > left_)
            invalid("it is cut short");
        const uint8_t *at = p_;
        p_ += n;
        left_ -= n;
        return at;
    }
    void takeInto(uint8_t *to, size_t n) {
        const uint8_t *from = take(n);
        if (n != 0) // an empty sound has no storage to copy into
            std::memcpy(to, from, n);
    }
    // Whatever follows the last sound.
    size_t rest() const { return left_; }

  private:
    const uint8_t *p_;
    size_t left_;
};

// The bytes of a library file, read in blocks: the numbers and names through a small buffer,
// the samples straight into their sounds, so that the whole file never lies in memory beside
// them. left() counts down from the size the file had when it was opened, so the checks
// against it are those of the same bytes in memory; a file that changes while it is read is
// cut short where it ends, and what it grew by is counted after the last sound.
class FileSource {
  public:
    FileSource(RegularFile &file, const std::string &name)
        : file_(file), name_(name), left_(static_cast<size_t>(file.identity().size)) {}
    size_t left() const { return left_; }
    const uint8_t *take(size_t n) {
        if (n > left_)
            invalid("it is cut short");
        if (end_ - at_ < n)
            refill(n);
        const uint8_t *p = buffer_ + at_;
        at_ += n;
        left_ -= n;
        return p;
    }
    void takeInto(uint8_t *to, size_t n) {
        if (n > left_)
            invalid("it is cut short");
        if (n == 0) // an empty sound has no storage to read into
            return;
        const size_t buffered = std::min(n, end_ - at_);
        std::memcpy(to, buffer_ + at_, buffered);
        at_ += buffered;
        if (file_.readUpTo(to + buffered, n - buffered) != n - buffered)
            invalid("it is cut short");
        left_ -= n;
    }
    // What follows the last sound, to the end of the file as it is now. Reads no more than a
    // file of the largest size would hold.
    size_t rest() {
        const size_t read = static_cast<size_t>(file_.identity().size) - left_;
        size_t more = end_ - at_;
        for (;;) {
            if (read + more > kMaxLibraryFileBytes)
                throw FileError("Cannot open file " + name_, name_,
                                "larger than " + DescribeSize(kMaxLibraryFileBytes));
            const size_t n = file_.readUpTo(buffer_, sizeof buffer_);
            if (n == 0)
                return more;
            more += n;
        }
    }

  private:
    // Moves what is left of the buffer to its front and reads on until `n` bytes are there.
    void refill(size_t n) {
        std::memmove(buffer_, buffer_ + at_, end_ - at_);
        end_ -= at_;
        at_ = 0;
        end_ += file_.readUpTo(buffer_ + end_, sizeof buffer_ - end_);
        if (end_ < n)
            invalid("it is cut short");
    }

    RegularFile &file_;
    const std::string &name_;
    size_t left_;
    // Large enough for the longest name; the samples bypass it.
    uint8_t buffer_[16 * 1024];
    size_t at_ = 0, end_ = 0;
};

// Little-endian values, from either source.
template <class Source> uint32_t number(Source &in, int bytes) {
    return ReadLittleEndian(in.take(static_cast<size_t>(bytes)), bytes);
}

// The smallest entry: a name length byte and a sample count.
constexpr size_t kMinEntryBytes = 1 + 4;

// The sounds of a library, read and checked in one pass; throws InvalidSoundLibrary.
template <class Source> std::vector<std::shared_ptr<const Sound>> readSounds(Source &in) {
    if (std::memcmp(in.take(4), kMagic, 4) != 0)
        invalid("it does not begin with KVSL");
    const uint32_t version = number(in, 2);
    if (version != 1 && version != kVersion)
        invalid("version " + std::to_string(version) + " is not one this game reads");
    const uint32_t count = number(in, 2);
    uint32_t rate = kSampleRate;
    if (version >= 2)
        rate = number(in, 4);
    if (rate < uint32_t(kMinFileSampleRate) || rate > uint32_t(kMaxFileSampleRate))
        invalid("a sample rate of " + std::to_string(rate) + " Hz");
    // A library without sounds is of no use to anyone; a count the bytes cannot hold is a lie.
    if (count == 0)
        invalid("it holds no sounds");
    if (count > in.left() / kMinEntryBytes)
        invalid("it is cut short");

    std::vector<std::shared_ptr<const Sound>> loaded;
    loaded.reserve(count);
    uint64_t heldSamples = 0; // over all sounds so far
    for (uint32_t i = 0; i < count; ++i) {
        Sound s;
        const uint32_t nameLen = number(in, 1);
        const uint8_t *name = in.take(nameLen);
        s.name.assign(reinterpret_cast<const char *>(name), nameLen);
        const uint32_t samples = number(in, 4);
        if (samples > in.left() / 2)
            invalid("sound " + std::to_string(i) + " runs past the end of the file");
        heldSamples += samples;
        if (heldSamples * 2 > kMaxLibrarySampleBytes)
            invalid("its sounds would take more than " + DescribeSize(kMaxLibrarySampleBytes));
        s.samples.resize(samples);
        in.takeInto(reinterpret_cast<uint8_t *>(s.samples.data()), size_t(samples) * 2);
        if constexpr (std::endian::native == std::endian::big)
            for (int16_t &v : s.samples)
                v = static_cast<int16_t>(uint16_t(uint16_t(v) << 8 | uint16_t(v) >> 8));
        s.rate = static_cast<int>(rate);
        loaded.push_back(std::make_shared<const Sound>(std::move(s)));
    }
    if (const size_t rest = in.rest(); rest != 0) // trailing bytes: not a file this program wrote
        invalid(std::to_string(rest) + " bytes after the last sound");
    return loaded;
}

// The sounds of the file open as `file`. Throws InvalidSoundLibrary when it is no library, and
// FileError when it cannot be read.
std::vector<std::shared_ptr<const Sound>> readLibraryFile(RegularFile &file,
                                                          const std::string &name) {
    if (uint64_t(file.identity().size) > kMaxLibraryFileBytes)
        invalid("larger than " + DescribeSize(kMaxLibraryFileBytes));
    FileSource in(file, name);
    return readSounds(in);
}
} // namespace

void SoundLibrary::loadFromBytes(const uint8_t *data, size_t size) {
    clear();
    BytesSource in(data, size);
    sounds_ = readSounds(in);
}

void SoundLibrary::LoadFromFile(const std::string &name) {
    std::optional<ReadAheadSounds> ahead = takeReadAhead();
    RegularFile file(name, "Cannot open file " + name);
    if (loadedFrom_ && *loadedFrom_ == file.identity() && loadedName_ == name) {
        lastLoad_ = LoadedBy::AlreadyHeld; // the file loaded last, untouched since
        return;
    }
    if (ahead && ahead->name == name && ahead->file == file.identity()) {
        sounds_ = std::move(ahead->sounds); // read ahead from this very file
        lastLoad_ = LoadedBy::ReadAhead;
    } else {
        ahead.reset(); // read ahead from another file, or an older one: freed before reading
        try {
            sounds_ = readLibraryFile(file, name); // a read that fails keeps the sounds held
        } catch (const InvalidSoundLibrary &e) {
            clear();
            throw FileError(e.what(), name, e.reason());
        }
        lastLoad_ = LoadedBy::Reading;
    }
    loadedFrom_ = file.identity();
    loadedName_ = name;
}

void SoundLibrary::readAhead(const std::string &name) {
    try {
        readAhead_ = std::async(std::launch::async, [name]() -> std::optional<ReadAheadSounds> {
            try {
                RegularFile file(name, "Cannot open file " + name);
                return ReadAheadSounds{name, file.identity(), readLibraryFile(file, name)};
            } catch (const std::exception &) {
                return std::nullopt; // the load itself will find the fault again and say so
            }
        });
    } catch (const std::system_error &) {
        // No thread to be had: the load reads the file itself, as it always could.
    }
}

std::optional<SoundLibrary::ReadAheadSounds> SoundLibrary::takeReadAhead() {
    if (!readAhead_.valid())
        return std::nullopt;
    return readAhead_.get();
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
