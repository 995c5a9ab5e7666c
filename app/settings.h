// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's settings, kept between runs in a small INI file:
//   fullscreen = true | false
//   scale = fit | integer
//   volume = 0..100
//   mute = true | false
//   pause_on_focus_loss = true | false
//   window_width, window_height, window_x, window_y = the window as last left (written by the game)
// Nothing in it can stop the game from starting: whatever cannot be used keeps its default.
#include "platform/display_mode.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct Settings {
    DisplayMode display;
    int volume = 100;
    bool mute = false;
    bool pauseOnFocusLoss = true;
    WindowPlace window;

    bool operator==(const Settings &o) const {
        return display.fullscreen == o.display.fullscreen && display.scale == o.display.scale &&
               volume == o.volume && mute == o.mute && pauseOnFocusLoss == o.pauseOnFocusLoss &&
               window == o.window;
    }
};

// The file's text read into settings; every line that cannot be used is named in `problems`
// ("line 3: volume = abc is not a number from 0 to 100") and its setting keeps its default.
Settings parseSettings(std::string_view text, std::vector<std::string> &problems);

// The file's text for these settings; parseSettings reads it back unchanged.
std::string formatSettings(const Settings &s);

struct LoadedSettings {
    Settings settings;
    // One line for the player, or empty when the file was fine or missing.
    std::string problem;
};

// Reads the file. A missing file gives the defaults without a word; one that cannot be read
// (a folder, no permission, not text) gives the defaults and a problem.
LoadedSettings loadSettings(const std::filesystem::path &file);

// Replaces the file with these settings all at once, making its folder when missing; a reader
// sees the old file or the new one, never a part. Throws std::runtime_error on failure.
void saveSettings(const std::filesystem::path &file, const Settings &s);

// $XDG_CONFIG_HOME/kelvarn/kelvarn.ini, or ~/.config/kelvarn/kelvarn.ini when that is not set
// to an absolute folder; empty when neither it nor $HOME names one.
std::filesystem::path settingsFile(const char *xdgConfigHome, const char *home);

} // namespace kv
