#include "audio/sound_library.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kv {

namespace {
constexpr char kMagic[4] = {'K', 'V', 'S', 'L'};
constexpr uint16_t kVersion = 1;

[[noreturn]] void invalid() { throw std::runtime_error("Not a valid Sound Library File"); }

struct Reader {
    const uint8_t* p;
    size_t left;
    void need(size_t n) const {
        if (n > left) invalid();
    }
    uint32_t u(int bytes) {
        need(static_cast<size_t>(bytes));
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
        p += bytes;
        left -= static_cast<size_t>(bytes);
        return v;
    }
};

void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
} // namespace

void SoundLibrary::LoadFromBytes(const uint8_t* data, size_t size) {
    sounds_.clear();
    Reader r{data, size};
    r.need(4);
    if (std::memcmp(r.p, kMagic, 4) != 0) invalid();
    r.p += 4;
    r.left -= 4;
    if (r.u(2) != kVersion) invalid();
    const uint32_t count = r.u(2);
    std::vector<std::shared_ptr<const Sound>> loaded;
    for (uint32_t i = 0; i < count; ++i) {
        Sound s;
        const uint32_t nameLen = r.u(1);
        r.need(nameLen);
        s.name.assign(reinterpret_cast<const char*>(r.p), nameLen);
        r.p += nameLen;
        r.left -= nameLen;
        const uint32_t samples = r.u(4);
        if (samples > r.left / 2) invalid();
        s.samples.resize(samples);
        for (uint32_t j = 0; j < samples; ++j) s.samples[j] = static_cast<int16_t>(r.u(2));
        loaded.push_back(std::make_shared<const Sound>(std::move(s)));
    }
    if (r.left != 0) invalid();
    sounds_ = std::move(loaded);
}

void SoundLibrary::LoadFromFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file " + name);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        LoadFromBytes(bytes.data(), bytes.size());
    } catch (...) {
        sounds_.clear();
        throw;
    }
}

std::vector<uint8_t> encodeSoundLibrary(const std::vector<Sound>& sounds) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    put(out, kVersion, 2);
    put(out, static_cast<uint32_t>(sounds.size()), 2);
    for (const Sound& s : sounds) {
        const size_t n = std::min<size_t>(s.name.size(), 255);
        put(out, static_cast<uint32_t>(n), 1);
        out.insert(out.end(), s.name.begin(), s.name.begin() + static_cast<long>(n));
        put(out, static_cast<uint32_t>(s.samples.size()), 4);
        for (int16_t v : s.samples) put(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

} // namespace kv
