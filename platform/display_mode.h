// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the 800 x 600 panel is shown on the screen: the player's choice, remembered between runs.
namespace kv {

enum class ScaleMode {
    Fit,     // the largest 4:3 area that fits, also between whole factors
    Integer, // the largest whole factor that fits
};

struct DisplayMode {
    bool fullscreen = true; // borderless over the whole display, or a normal resizable window
    ScaleMode scale = ScaleMode::Fit;
};

} // namespace kv
