// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "app/version.h"

#include <CLI/CLI.hpp>

#include <string>

namespace kv {

// Turns the arguments of one run into optional overrides and lays them over the stored settings.
// parseCommandLine fills a CommandLine, and where the run must end at once it writes the text and
// sets exitCode. Here an option that was not given leaves its setting as it was, and mute can
// switch the sound off but not on again.
Settings CommandLine::applyTo(Settings s) const {
    if (fullscreen)
        s.display.fullscreen = *fullscreen;
    if (scale)
        s.display.scale = *scale;
    if (mute)
        s.mute = true;
    return s;
}

CommandLine parseCommandLine(int argc, const char *const *argv, std::ostream &out,
                             std::ostream &err) {
    CommandLine cl;
    CLI::App app{"Kelvarn: build, fire, and hit the computer's gold house.", "kelvarn"};
    app.footer(
        "Settings are kept in $XDG_CONFIG_HOME/kelvarn/kelvarn.ini "
        "(~/.config/kelvarn/kelvarn.ini);\n"
        "these options change them for one run only.\n"
        "Keys: P or Pause pauses, M mutes, F11 or Alt+Enter switches window and full screen,\n"
        "Escape quits.");
    bool windowed = false, fullscreen = false, version = false;
    std::string scale;
    app.add_flag("--windowed", windowed, "play in a window");
    app.add_flag("--fullscreen", fullscreen, "play on the whole screen");
    app.add_option("--scale", scale, "fit: fill the screen; integer: whole factors only")
        ->check(CLI::IsMember({"fit", "integer"}))
        ->option_text("fit|integer");
    app.add_flag("--mute", cl.mute, "start without sound");
    app.add_flag("--version", version, "print the version and exit");

    try {
        app.parse(argc, argv);
        // CLI11's ValidationError is a ParseError, so this conflict is reported by the same
        // handler as a mistake the parser finds.
        if (windowed && fullscreen)
            throw CLI::ValidationError("--windowed and --fullscreen", "choose one");
    } catch (const CLI::CallForHelp &) {
        // CallForHelp is a ParseError too, so it has to be caught first, or --help would end with
        // status 2.
        out << app.help();
        cl.exitCode = 0;
        return cl;
    } catch (const CLI::ParseError &e) {
        // One line of what is wrong, and where to read more.
        std::string what = e.what();
        for (char &c : what)
            if (c == '\n' || c == '\r')
                c = ' ';
        err << "kelvarn: " << what << "\nTry 'kelvarn --help' for more information.\n";
        cl.exitCode = 2;
        return cl;
    }
    if (version) {
        out << "kelvarn " << kVersion << "\n" << kCopyrightLine << "\n" << kLicenceLines;
        cl.exitCode = 0;
        return cl;
    }
    // With neither flag given, fullscreen stays unset and the stored setting holds.
    if (windowed)
        cl.fullscreen = false;
    if (fullscreen)
        cl.fullscreen = true;
    // The IsMember check has let through only "fit" or "integer", so whatever is not "integer"
    // here is "fit".
    if (!scale.empty())
        cl.scale = scale == "integer" ? ScaleMode::Integer : ScaleMode::Fit;
    return cl;
}

} // namespace kv
