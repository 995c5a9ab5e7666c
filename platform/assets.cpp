// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/assets.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>

namespace kv {

// Filled by the generated file (cmake/embed_pngs.cmake.in): one entry per PNG, sorted by name.
struct EmbeddedPng {
    const char *name;
    const uint8_t *data;
    size_t size;
};
extern const EmbeddedPng kEmbeddedPngs[];
extern const size_t kEmbeddedPngCount;

namespace {
// Guards both cache() and decoder() below, so call those two only while holding it. As
// function-local statics, all three are built on first use, whatever order other static objects
// start in.
std::mutex &lock() {
    static std::mutex m;
    return m;
}
// std::less<> lets find() take a string_view without building a std::string for each lookup.
std::map<std::string, PictureRef, std::less<>> &cache() {
    static std::map<std::string, PictureRef, std::less<>> c;
    return c;
}
PictureDecoder &decoder() {
    static PictureDecoder d;
    return d;
}

const EmbeddedPng *find(std::string_view name) {
    for (size_t i = 0; i < kEmbeddedPngCount; ++i)
        if (name == kEmbeddedPngs[i].name)
            return &kEmbeddedPngs[i];
    return nullptr;
}
} // namespace

// Emptying the cache makes later requests build their pictures with the new decoder. Pictures
// already handed out keep the one they captured.
void setPictureDecoder(PictureDecoder decode) {
    std::lock_guard<std::mutex> hold(lock());
    decoder() = std::move(decode);
    cache().clear();
}

bool PngSize(const uint8_t *png, size_t size, int &width, int &height) {
    // The signature, then the IHDR chunk: its length (13), its type, the width and the height,
    // each a big-endian 32-bit number.
    static constexpr uint8_t kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // 24 bytes are the 16 compared here plus 4 each for width and height. Testing the size first
    // keeps the reads inside the buffer.
    if (size < 24 || !std::equal(std::begin(kStart), std::end(kStart), png))
        return false;
    // Bytes 00 00 01 02 give 1 * 256 + 2 = 258.
    const auto number = [png](size_t at) {
        return uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 |
               png[at + 3];
    };
    const uint32_t w = number(16), h = number(20);
    // Each side may be 1 to 16384, so the casts to int lose nothing; width and height stay
    // untouched on failure.
    if (w == 0 || h == 0 || w > 1u << 14 || h > 1u << 14)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// w and h count only when a placeholder is made, and the first request for a name settles them:
// later calls get the cached picture whatever size they pass.
PictureRef AssetPicture(std::string_view name, int w, int h) {
    std::lock_guard<std::mutex> hold(lock());
    auto &c = cache();
    if (auto it = c.find(name); it != c.end())
        return it->second;
    PictureRef p;
    const EmbeddedPng *e = find(name);
    int pw = 0, ph = 0;
    if (e && decoder() && PngSize(e->data, e->size, pw, ph)) {
        // Decoded at the first draw or read, with the decoder set now.
        p = std::make_shared<const Picture>(
            pw, ph,
            [e, decode = decoder(), pw, ph]() -> std::vector<uint32_t> {
                try {
                    DecodedPicture d = decode(e->data, e->size);
                    // The picture took its size from the header before decoding, so pixels of any
                    // other size would not match it.
                    if (d.width == pw && d.height == ph)
                        return std::move(d.pixels);
                    std::fprintf(stderr, "kelvarn: picture %s: its header gives another size\n",
                                 e->name);
                } catch (const std::exception &error) {
                    std::fprintf(stderr, "kelvarn: picture %s: %s\n", e->name, error.what());
                }
                // Reached after a mismatch or an exception: magenta in the header's size, not the
                // caller's w x h.
                return std::vector<uint32_t>(static_cast<size_t>(pw) * static_cast<size_t>(ph),
                                             rgba(255, 0, 255));
            },
            std::string(name));
    } else if (e && decoder()) {
        std::fprintf(stderr, "kelvarn: picture %s: not a PNG file\n", e->name);
    }
    if (!p)
        p = makeSolidPicture(w, h, rgba(255, 0, 255), std::string(name));
    // Placeholders are kept too, so a bad header is reported once, until setPictureDecoder empties
    // the cache.
    c.emplace(std::string(name), p);
    return p;
}

bool AssetExists(std::string_view name) {
    return find(name) != nullptr;
}

std::vector<std::string> AssetNames() {
    std::vector<std::string> out;
    for (size_t i = 0; i < kEmbeddedPngCount; ++i)
        out.emplace_back(kEmbeddedPngs[i].name);
    return out;
}

// The result points into the embedded array itself; nothing is copied, and the caller must not
// free it.
PngBytes AssetPng(std::string_view name) {
    if (const EmbeddedPng *e = find(name))
        return {e->data, e->size};
    return {};
}

} // namespace kv
