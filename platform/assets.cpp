// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/assets.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>

extern "C" const uint8_t kv_picture_codes[];

namespace kv {

// Filled by the generated file: one entry per picture, its palette (from `palette`, `colours`
// of them) in kPicturePalettes and its code (`size` bytes from `code`) in kv_picture_codes, coded
// as a Picture reads them.
struct EmbeddedPicture {
    const char *name;
    int width;
    int height;
    size_t palette;
    size_t colours;
    size_t code;
    size_t size;
};
extern const uint32_t kPicturePalettes[];
extern const EmbeddedPicture kEmbeddedPictures[];
extern const size_t kEmbeddedPictureCount;

namespace {
std::map<std::string, PictureRef, std::less<>> &cache() {
    static std::map<std::string, PictureRef, std::less<>> c;
    return c;
}

const EmbeddedPicture *find(std::string_view name) {
    for (size_t i = 0; i < kEmbeddedPictureCount; ++i)
        if (name == kEmbeddedPictures[i].name)
            return &kEmbeddedPictures[i];
    return nullptr;
}

// Kept coded: the pixels are read from the executable's pages when drawn.
PictureRef decode(const EmbeddedPicture &e) {
    const PictureCode code{kPicturePalettes + e.palette, e.colours, kv_picture_codes + e.code,
                           e.size};
    return std::make_shared<const Picture>(e.width, e.height, code, e.name);
}
} // namespace

PictureRef AssetPicture(std::string_view name, int w, int h) {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    auto &c = cache();
    if (auto it = c.find(name); it != c.end())
        return it->second;
    PictureRef p;
    if (const EmbeddedPicture *e = find(name))
        p = decode(*e);
    else
        p = makeSolidPicture(w, h, rgba(255, 0, 255), std::string(name));
    c.emplace(std::string(name), p);
    return p;
}

bool AssetExists(std::string_view name) {
    return find(name) != nullptr;
}

std::vector<std::string> AssetNames() {
    std::vector<std::string> out;
    for (size_t i = 0; i < kEmbeddedPictureCount; ++i)
        out.emplace_back(kEmbeddedPictures[i].name);
    return out;
}

} // namespace kv
