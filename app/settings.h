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

#include <cstddef>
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

// The largest settings file read: a few dozen lines are all it needs. A larger one is not read
// at all.
inline constexpr size_t kSettingsFileLimit = 64 * 1024;
// The longest line read, without its line break. A longer one is refused whole: none of it is
// read, and the lines after it keep their numbers.
inline constexpr size_t kSettingsLineLimit = 198;
// At most this many problems of the file are named; the rest are counted.
inline constexpr size_t kSettingsProblemsShown = 5;

// The file's text read into settings; every line that cannot be used is named in `problems`
// ("line 3: volume = abc is not a number from 0 to 100") and its setting keeps its default.
Settings parseSettings(std::string_view text, std::vector<std::string> &problems);

// The text of a new file for these settings, each key with a comment; parseSettings reads it
// back unchanged.
std::string formatSettings(const Settings &s);

// The file's text with these settings: only the keys whose value the text does not already
// give are rewritten (their value, in place, keeping the line's spacing and comment) or, when
// the text lacks them, added before its first section. Every other line, comments, blank lines,
// unknown keys, bad lines and their order included, stays byte for byte. Throws
// std::runtime_error for a text that is not a settings file (one holding a NUL byte).
// The window's keys are the game's only once it knows the window: where `s` has no size (or no
// place), the file's own window keys stay as they are.
std::string updateSettingsText(std::string_view text, const Settings &s);
// The settings updateSettingsText leaves in a file that holds `inFile`.
Settings settingsToWrite(const Settings &s, const Settings &inFile);

struct LoadedSettings {
    Settings settings;
    // One line for the player, safe to print, or empty when the file was fine or missing.
    std::string problem;
};

// Reads the file: a regular file of at most kSettingsFileLimit bytes. A missing file gives the
// defaults without a word; one that cannot be read (a folder, a FIFO, no permission, too large,
// not text) gives the defaults and a problem. Never throws.
LoadedSettings loadSettings(const std::filesystem::path &file);

// Writes these settings into the file as updateSettingsText does, all at once, making its
// folder when missing; a reader sees the old file or the new one, never a part. A file that is
// there but cannot be read as a settings file is never replaced. Throws std::runtime_error on
// failure, with a message safe to print.
void saveSettings(const std::filesystem::path &file, const Settings &s);

// $XDG_CONFIG_HOME/kelvarn/kelvarn.ini, or ~/.config/kelvarn/kelvarn.ini when that is not set
// to an absolute folder; empty when neither it nor $HOME names one.
std::filesystem::path settingsFile(const char *xdgConfigHome, const char *home);

// Text from a file or the environment made safe for a terminal: control bytes, bytes that are
// not UTF-8 and the C1 controls shown as \xNN, and no more than `limit` bytes of it kept
// ("..." marks the cut).
std::string printable(std::string_view text, size_t limit = 200);

} // namespace kv
