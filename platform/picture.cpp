// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture.h"

namespace kv {

// Holds a picture either as plain pixels or as a run-length code, and works out what is asked of
// it on demand. The corner colour, opacity, decoded pixels and row index are each made under their
// own once_flag and kept, so const calls from several threads can share one picture.
Picture::Picture(int w, int h, std::vector<uint32_t> pixels, std::string n)
    : width(w), height(h), name(std::move(n)), pixels_(std::move(pixels)) {
    // The signs are tested before the casts, since a negative side would turn into a huge size_t.
    const size_t total = w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0;
    pixels_.resize(total, 0);
    if (total > 0)
        lowerLeft_ = pixels_[static_cast<size_t>(h - 1) * static_cast<size_t>(w)];
}

Picture::Picture(int w, int h, PictureCode code, std::string n)
    : width(w), height(h), name(std::move(n)), coded_(true), code_(code) {
    // Without a palette every index reads as 0, and without bytes the code ends at once, so
    // neither null pointer is followed.
    if (!code_.palette)
        code_.colours = 0;
    if (!code_.bytes)
        code_.size = 0;
}

uint32_t Picture::lowerLeft() const {
    if (!coded_)
        return lowerLeft_;
    std::call_once(cornerOnce_, [this] {
        // Asks for one pixel, column 0 of the last row. The span is not called for an empty
        // picture, which keeps 0.
        forEachInRow(height - 1, 0, 1, [this](int, int, const uint32_t *own, uint32_t colour) {
            lowerLeft_ = own ? own[0] : colour;
        });
    });
    return lowerLeft_;
}

bool Picture::opaque() const {
    std::call_once(opaqueOnce_, [this] {
        const auto solid = [](uint32_t c) { return (c & 0xFFu) == 0xFFu; };
        if (!coded_) {
            opaque_ = std::all_of(pixels_.begin(), pixels_.end(), solid);
            return;
        }
        // Every pixel's colour is looked at: an index past the palette, or a code that ends
        // early (given as a run of 0), leaves a pixel 0.
        bool whole = true;
        // An index outside the palette reads as 0, which is not solid. A true result therefore
        // proves the indices valid, and writeRow relies on that to skip the palette check.
        const auto indices = [&](auto unit) {
            return [&, unit](size_t own, size_t n) {
                for (size_t k = 0; k < n && whole; ++k)
                    whole = solid(colourOf(unitAt<decltype(unit)::value>(own + k * unit())));
            };
        };
        const auto run = [&](size_t, uint32_t colour) { whole = whole && solid(colour); };
        if (wide())
            forEachStretch(run, indices(std::integral_constant<size_t, 2>{}));
        else
            forEachStretch(run, indices(std::integral_constant<size_t, 1>{}));
        opaque_ = whole;
    });
    return opaque_;
}

const std::vector<uint32_t> &Picture::pixels() const {
    if (!coded_)
        return pixels_;
    std::call_once(decodeOnce_, [this] {
        const size_t total =
            width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
        // Sized first, because write stores through a bare pointer.
        pixels_.resize(total);
        if (total > 0)
            write(pixels_.data(), width, [](uint32_t c) { return c; });
    });
    return pixels_;
}

const std::vector<Picture::RowStart> &Picture::rowStarts() const {
    std::call_once(rowsOnce_, [this] {
        // Rows that no stretch reaches keep the code's end as their start, and so read as 0.
        rows_.assign(static_cast<size_t>(std::max(height, 0)), RowStart{code_.size, 0});
        if (width <= 0 || height <= 0)
            return;
        const size_t w = static_cast<size_t>(width);
        const size_t total = w * static_cast<size_t>(height);
        size_t at = 0; // the pixel the stretch at i starts at
        const auto walk = [&](auto unit) {
            Stretch s;
            for (size_t i = 0; at < total && stretchAt<decltype(unit)::value>(i, s); i = s.next) {
                const size_t count = std::min(s.count, total - at);
                // Finds each row that begins inside this stretch. With w = 10, at = 25 and count =
                // 20, row 3 starts 5 pixels in and row 4 starts 15 in; row 5 would begin at 50,
                // past the stretch's end at 45.
                for (size_t row = (at + w - 1) / w; row < rows_.size() && row * w < at + count;
                     ++row)
                    rows_[row] = RowStart{i, row * w - at};
                at += count;
            }
        };
        if (wide())
            walk(std::integral_constant<size_t, 2>{});
        else
            walk(std::integral_constant<size_t, 1>{});
    });
    return rows_;
}

PictureRef makeSolidPicture(int w, int h, uint32_t colour, std::string name) {
    const size_t total = w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0;
    return std::make_shared<const Picture>(w, h, std::vector<uint32_t>(total, colour),
                                           std::move(name));
}

} // namespace kv
