// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the 800 x 600 panel is shown on the screen: the player's choice, remembered between runs.
namespace kv {

enum class ScaleMode {
    Fit,     // the largest 4:3 area that fits, also between whole factors
    Integer, // the largest whole factor that fits
};

// A window's size and place on the desktop as the player left it. A size of 0 is none
// remembered; a place is kept only where the desktop tells windows where they stand.
struct WindowPlace {
    int width = 0, height = 0;
    bool placed = false;
    int x = 0, y = 0;

    bool operator==(const WindowPlace &o) const {
        return width == o.width && height == o.height && placed == o.placed &&
               (!placed || (x == o.x && y == o.y));
    }
};

struct DisplayMode {
    bool fullscreen = true; // borderless over the whole display, or a normal resizable window
    ScaleMode scale = ScaleMode::Fit;
};

} // namespace kv
