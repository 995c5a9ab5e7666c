// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture.h"

namespace kv {

// Builds pictures from pixels at hand or from a function kept for later, and tells whether they
// are fully opaque.
Picture::Picture(int w, int h, std::vector<uint32_t> pixels, std::string n)
    : width(w), height(h), name(std::move(n)) {
    setPixels(std::move(pixels));
}

Picture::Picture(int w, int h, std::function<std::vector<uint32_t>()> make, std::string n)
    : width(w), height(h), name(std::move(n)), make_(std::move(make)) {}

void Picture::setPixels(std::vector<uint32_t> pixels) const {
    pixels_ = std::move(pixels);
    const size_t total =
        width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    // Missing pixels become 0, fully transparent, and surplus ones are cut. The last row comes
    // last, so in a 4 x 3 picture the lower-left pixel is index 8.
    pixels_.resize(total, 0);
    if (total > 0)
        lowerLeft_ = pixels_[static_cast<size_t>(height - 1) * static_cast<size_t>(width)];
}

bool Picture::opaque() const {
    made();
    // Scans once, even with several threads asking; alpha is the low byte, and a picture without
    // pixels counts as opaque.
    std::call_once(opaqueOnce_, [this] {
        opaque_ = std::all_of(pixels_.begin(), pixels_.end(),
                              [](uint32_t c) { return (c & 0xFFu) == 0xFFu; });
    });
    return opaque_;
}

PictureRef makeSolidPicture(int w, int h, uint32_t colour, std::string name) {
    // Testing the sign first keeps a negative side from turning into a huge size_t.
    const size_t total = w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0;
    return std::make_shared<const Picture>(w, h, std::vector<uint32_t>(total, colour),
                                           std::move(name));
}

} // namespace kv
