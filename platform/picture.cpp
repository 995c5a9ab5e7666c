// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture.h"

namespace kv {

Picture::Picture(int w, int h, std::vector<uint32_t> pixels, std::string n)
    : width(w), height(h), name(std::move(n)), pixels_(std::move(pixels)) {
    const size_t total = w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0;
    pixels_.resize(total, 0);
    if (total > 0)
        lowerLeft_ = pixels_[static_cast<size_t>(h - 1) * static_cast<size_t>(w)];
}

Picture::Picture(int w, int h, const uint32_t *code, size_t wordCount, std::string n)
    : width(w), height(h), name(std::move(n)), code_(code), words_(wordCount) {}

uint32_t Picture::lowerLeft() const {
    if (!code_)
        return lowerLeft_;
    std::call_once(cornerOnce_, [this] {
        if (width <= 0 || height <= 0)
            return;
        // Found by counting along the runs, which decodes nothing.
        const size_t corner = static_cast<size_t>(height - 1) * static_cast<size_t>(width);
        size_t at = 0;
        forEachRun(
            [&](size_t count, uint32_t colour) {
                if (at <= corner && corner < at + count)
                    lowerLeft_ = colour;
                at += count;
            },
            [&](const uint32_t *pixels, size_t count) {
                if (at <= corner && corner < at + count)
                    lowerLeft_ = pixels[corner - at];
                at += count;
            });
    });
    return lowerLeft_;
}

const std::vector<uint32_t> &Picture::pixels() const {
    if (!code_)
        return pixels_;
    std::call_once(decodeOnce_, [this] {
        const size_t total =
            width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
        pixels_.resize(total);
        if (total > 0)
            write(pixels_.data(), width, [](uint32_t c) { return c; });
    });
    return pixels_;
}

const std::vector<Picture::RowStart> &Picture::rowStarts() const {
    std::call_once(rowsOnce_, [this] {
        rows_.assign(static_cast<size_t>(std::max(height, 0)), RowStart{words_, 0});
        if (width <= 0 || height <= 0)
            return;
        const size_t w = static_cast<size_t>(width);
        size_t at = 0, i = 0; // the pixel and the word the next stretch starts at
        const auto stretch = [&](size_t count) {
            for (size_t row = (at + w - 1) / w; row < rows_.size() && row * w < at + count; ++row)
                rows_[row] = RowStart{i, row * w - at};
            at += count;
        };
        // The same walk as forEachRun's, noting the head word of each stretch.
        forEachRun(
            [&](size_t count, uint32_t) {
                stretch(count);
                i += 2;
            },
            [&](const uint32_t *pixels, size_t count) {
                i = static_cast<size_t>(pixels - code_) - 1;
                stretch(count);
                i = static_cast<size_t>(pixels - code_) + count;
            });
    });
    return rows_;
}

PictureRef makeSolidPicture(int w, int h, uint32_t colour, std::string name) {
    const size_t total = w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0;
    return std::make_shared<const Picture>(w, h, std::vector<uint32_t>(total, colour),
                                           std::move(name));
}

} // namespace kv
