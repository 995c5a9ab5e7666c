// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: what one run of the game is asked to do differently from its settings.
#include "app/settings.h"

#include <optional>
#include <ostream>

namespace kv {

struct CommandLine {
    // Set when the program is to end at once with this status (after --help, --version or a
    // mistake on the command line); the text has been written by then.
    std::optional<int> exitCode;
    // For this run only; never saved.
    std::optional<bool> fullscreen;
    std::optional<ScaleMode> scale;
    bool mute = false;

    // The settings as this run uses them.
    Settings applyTo(Settings s) const;
};

// What --version prints after the version line.
inline constexpr const char *kCopyrightLine = "Copyright (C) 2026 The Kelvarn developers";
inline constexpr const char *kLicenceLines =
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "The pictures, levels and sounds: CC BY-SA 4.0.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Reads the options. --help and --version print to `out` and exit 0; an unknown option or a
// bad value prints one line of what is wrong and "Try 'kelvarn --help' ..." to `err` and
// exits 2.
CommandLine parseCommandLine(int argc, const char *const *argv, std::ostream &out,
                             std::ostream &err);

} // namespace kv
