#include "platform/assets.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>

namespace kv {

// Filled by the generated file: one entry per picture, its pixels run-length coded as
// pairs (count, 0xRRGGBBAA).
struct EmbeddedPicture {
    const char* name;
    int width;
    int height;
    const uint32_t* runs;
    size_t runCount;
};
extern const EmbeddedPicture kEmbeddedPictures[];
extern const size_t kEmbeddedPictureCount;

namespace {
std::map<std::string, PictureRef, std::less<>>& cache() {
    static std::map<std::string, PictureRef, std::less<>> c;
    return c;
}

const EmbeddedPicture* find(std::string_view name) {
    for (size_t i = 0; i < kEmbeddedPictureCount; ++i)
        if (name == kEmbeddedPictures[i].name) return &kEmbeddedPictures[i];
    return nullptr;
}

PictureRef decode(const EmbeddedPicture& e) {
    auto p = std::make_shared<Picture>();
    p->name = e.name;
    p->width = e.width;
    p->height = e.height;
    const size_t total = static_cast<size_t>(e.width) * static_cast<size_t>(e.height);
    // Each run filled at once; runs beyond the picture's size are cut, a short tail left 0.
    p->pixels.assign(total, 0);
    size_t at = 0;
    for (size_t i = 0; i < e.runCount && at < total; ++i) {
        const size_t count = std::min<size_t>(e.runs[2 * i], total - at);
        std::fill_n(p->pixels.begin() + static_cast<ptrdiff_t>(at), count, e.runs[2 * i + 1]);
        at += count;
    }
    return p;
}
} // namespace

PictureRef AssetPicture(std::string_view name, int w, int h) {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    PictureRef p;
    if (const EmbeddedPicture* e = find(name))
        p = decode(*e);
    else
        p = makeSolidPicture(w, h, rgba(255, 0, 255), std::string(name));
    c.emplace(std::string(name), p);
    return p;
}

bool AssetExists(std::string_view name) { return find(name) != nullptr; }

std::vector<std::string> AssetNames() {
    std::vector<std::string> out;
    for (size_t i = 0; i < kEmbeddedPictureCount; ++i) out.emplace_back(kEmbeddedPictures[i].name);
    return out;
}

} // namespace kv
