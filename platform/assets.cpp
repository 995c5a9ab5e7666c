// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/assets.h"

#include <cstdio>
#include <exception>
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
std::mutex &lock() {
    static std::mutex m;
    return m;
}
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

void setPictureDecoder(PictureDecoder decode) {
    std::lock_guard<std::mutex> hold(lock());
    decoder() = std::move(decode);
    cache().clear();
}

PictureRef AssetPicture(std::string_view name, int w, int h) {
    std::lock_guard<std::mutex> hold(lock());
    auto &c = cache();
    if (auto it = c.find(name); it != c.end())
        return it->second;
    PictureRef p;
    const EmbeddedPng *e = find(name);
    if (e && decoder()) {
        try {
            p = decoder()(e->data, e->size, std::string(name));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "kelvarn: picture %s: %s\n", e->name, error.what());
        }
    }
    if (!p)
        p = makeSolidPicture(w, h, rgba(255, 0, 255), std::string(name));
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

PngBytes AssetPng(std::string_view name) {
    if (const EmbeddedPng *e = find(name))
        return {e->data, e->size};
    return {};
}

} // namespace kv
