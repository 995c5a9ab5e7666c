// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the game's fixed-size frame lands in a window of any size, how a window position maps
// back to a game pixel, and the enlargement of the frame itself. No SDL: plain pixels.
#include "platform/display_mode.h"

#include <cstdint>
#include <vector>

namespace kv {

// The size of the game's frame in game pixels: the 800 x 600 panel.
inline constexpr int kGameWidth = 800;
inline constexpr int kGameHeight = 600;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(const Rect &o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    bool operator==(const Rect &) const = default;
};
Rect intersect(const Rect &a, const Rect &b);
// The smallest rectangle holding both; an empty one counts as nothing.
Rect unite(const Rect &a, const Rect &b);

// The largest whole factor s with 800 s <= width and 600 s <= height; at least 1.
int displayScale(int width, int height);

// The rectangle of a window of `width` x `height` that shows the game, centred: the largest
// 4:3 area that fits (Fit), or the game enlarged by the largest whole factor that fits
// (Integer). It may stick out of a window smaller than the game (Integer) and is then cut.
Rect gameView(int width, int height, ScaleMode mode);

// The game pixel under window pixel (wx, wy) of a window showing the game in `view`: the one
// that holds the window pixel's centre. Outside the view, the result lies outside the game.
void windowToGame(const Rect &view, int wx, int wy, int &gx, int &gy);
// The window pixels whose colour depends on the game pixels of `game`, cut to the view.
Rect gameToWindow(const Rect &view, const Rect &game);

// Enlarges (or shrinks) a frame of sw x sh pixels to dw x dh. Each destination pixel is the
// average of the game pixels its area covers: inside a game pixel it takes that pixel's colour
// unchanged, and only where it straddles an edge between two does it mix them. Edges stay crisp
// (at most one mixed pixel wide) and nothing shimmers as the scale changes; at a whole factor it
// is plain pixel doubling. Below 1:1 each pixel takes the game pixel at its centre. Every
// destination pixel depends on its own position only, so any part can be redrawn alone and
// matches the whole. Pixels are 32 bits of four 8-bit channels, in any order.
class FrameScaler {
  public:
    FrameScaler(int sw, int sh, int dw, int dh);
    int destWidth() const { return static_cast<int>(cols_.size()); }
    int destHeight() const { return static_cast<int>(rows_.size()); }

    // Writes the destination pixels of `part` (in destination coordinates, cut to dw x dh).
    // `src` is the source frame's top-left pixel, `out` where the part's top-left pixel goes
    // (before the cut); pitches are in pixels.
    void scale(const uint32_t *src, int srcPitch, Rect part, uint32_t *out, int outPitch);

    // One destination pixel from the same tables as scale(), mixed one channel pair at a time:
    // the plain form of scale()'s fast paths, which give exactly the same.
    uint32_t tablePixel(const uint32_t *src, int srcPitch, int x, int y) const;

    // One destination pixel worked out on its own in floating point, as the definition above
    // reads; the reference the table-driven scale() is held to.
    static uint32_t referencePixel(const uint32_t *src, int srcPitch, int sw, int sh, int dw,
                                   int dh, int x, int y);

  private:
    struct Tap {
        int first;     // the source pixel the destination pixel starts in
        uint32_t next; // the share of the following source pixel, 0..256
    };
    static std::vector<Tap> taps(int source, int dest);
    void scaleRow(const uint32_t *srcRow, int x0, int w, uint32_t *out) const;
    static void mixRows(const uint32_t *upper, const uint32_t *lower, uint32_t t, int w,
                        uint32_t *out);

    int sw_, sh_;
    std::vector<Tap> cols_, rows_;
    int pairedCols_ = 0; // cols_[i].first + 1 < sw for every i below it
    std::vector<uint32_t> upper_, lower_;
};

} // namespace kv
