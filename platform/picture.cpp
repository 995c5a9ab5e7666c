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

Picture::Picture(int w, int h, PictureCode code, std::string n)
    : width(w), height(h), name(std::move(n)), coded_(true), code_(code) {
    if (!code_.palette)
        code_.colours = 0;
    if (!code_.bytes)
        code_.size = 0;
}

bool Picture::stretchAt(size_t i, Stretch &s) const {
    const size_t unit = unitBytes();
    const unsigned bits = unit == 1 ? 7 : 15; // of a head's number in each unit
    const auto unitAt = [&](size_t at) {
        return unit == 1 ? uint32_t{code_.bytes[at]}
                         : uint32_t{code_.bytes[at]} | uint32_t{code_.bytes[at + 1]} << 8;
    };
    uint64_t head = 0;
    for (unsigned shift = 0;; shift += bits) {
        if (i > code_.size || code_.size - i < unit)
            return false;
        const uint32_t u = unitAt(i);
        i += unit;
        if (shift < 64)
            head |= uint64_t{u & ((1u << bits) - 1)} << shift;
        if (!(u >> bits))
            break;
    }
    s.count = static_cast<size_t>(head >> 1);
    s.literal = (head & 1) != 0;
    if (s.literal) {
        s.own = i;
        s.count = std::min(s.count, (code_.size - i) / unit);
        s.next = i + s.count * unit;
        return true;
    }
    if (code_.size - i < unit)
        return false;
    s.colour = colourOf(unitAt(i));
    s.next = i + unit;
    return true;
}

uint32_t Picture::lowerLeft() const {
    if (!coded_)
        return lowerLeft_;
    std::call_once(cornerOnce_, [this] {
        forEachInRow(height - 1, 0, 1, [this](int, int, const uint32_t *own, uint32_t colour) {
            lowerLeft_ = own ? own[0] : colour;
        });
    });
    return lowerLeft_;
}

const std::vector<uint32_t> &Picture::pixels() const {
    if (!coded_)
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
        rows_.assign(static_cast<size_t>(std::max(height, 0)), RowStart{code_.size, 0});
        if (width <= 0 || height <= 0)
            return;
        const size_t w = static_cast<size_t>(width);
        const size_t total = w * static_cast<size_t>(height);
        size_t at = 0; // the pixel the stretch at i starts at
        Stretch s;
        for (size_t i = 0; at < total && stretchAt(i, s); i = s.next) {
            const size_t count = std::min(s.count, total - at);
            for (size_t row = (at + w - 1) / w; row < rows_.size() && row * w < at + count; ++row)
                rows_[row] = RowStart{i, row * w - at};
            at += count;
        }
    });
    return rows_;
}

PictureRef makeSolidPicture(int w, int h, uint32_t colour, std::string name) {
    const size_t total = w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0;
    return std::make_shared<const Picture>(w, h, std::vector<uint32_t>(total, colour),
                                           std::move(name));
}

} // namespace kv
