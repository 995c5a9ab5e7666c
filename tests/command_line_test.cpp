// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what it prints, how it ends, what it changes for one run.
#include "app/command_line.h"

#include "app/version.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace kv;

namespace {

// Runs the command-line parser inside the test, with string streams in place of the real output,
// and checks the result together with every character printed. The arguments go through parse,
// which gives back the parsed options and the text of both streams. A run that should go on has no
// exit code and prints nothing, help and version end with 0 on the output stream, and a mistake
// ends with 2 on the error stream. Options that were not named stay unset, so that applyTo can
// leave the matching settings as they were.
struct Parsed {
    CommandLine cl;
    std::string out, err;
};

// Takes the list by value because the program's name has to go in front as argument 0. The two
// texts start empty and are filled only after the parser has returned, when the streams hold all
// it wrote.
Parsed parse(std::vector<const char *> args) {
    args.insert(args.begin(), "kelvarn");
    std::ostringstream out, err;
    Parsed p{parseCommandLine(static_cast<int>(args.size()), args.data(), out, err), {}, {}};
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, OptionsChangeThisRunOnly) {
    struct Case {
        std::vector<const char *> args;
        std::optional<bool> fullscreen;
        std::optional<ScaleMode> scale;
        bool mute;
    } cases[] = {
        {{}, std::nullopt, std::nullopt, false},
        {{"--windowed"}, false, std::nullopt, false},
        {{"--fullscreen"}, true, std::nullopt, false},
        {{"--scale", "integer"}, std::nullopt, ScaleMode::Integer, false},
        {{"--scale=fit", "--mute", "--windowed"}, false, ScaleMode::Fit, true},
    };
    for (const Case &c : cases) {
        const Parsed p = parse(c.args);
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_FALSE(p.cl.exitCode);
        EXPECT_EQ(p.cl.fullscreen, c.fullscreen);
        EXPECT_EQ(p.cl.scale, c.scale);
        EXPECT_EQ(p.cl.mute, c.mute);
        EXPECT_EQ(p.out + p.err, "");
    }
    // Applied over the file's settings, an option wins and what it does not name stays.
    Settings file;
    // Both display values differ from what a plain --windowed run would need to show: full screen
    // must turn to false while Integer, which no option names, must survive.
    file.display = {true, ScaleMode::Integer};
    file.volume = 30;
    const Settings run = parse({"--windowed", "--mute"}).cl.applyTo(file);
    EXPECT_FALSE(run.display.fullscreen);
    EXPECT_EQ(run.display.scale, ScaleMode::Integer);
    EXPECT_TRUE(run.mute);
    EXPECT_EQ(run.volume, 30);
    EXPECT_FALSE(parse({}).cl.applyTo(Settings{}).mute);
}

TEST(CommandLine, HelpAndVersionPrintAndEndTheRun) {
    const Parsed help = parse({"--help"});
    EXPECT_EQ(help.cl.exitCode, 0);
    for (const char *word : {"Usage: kelvarn", "--windowed", "--fullscreen", "--scale fit|integer",
                             "--mute", "--version", "kelvarn.ini"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(parse({"-h"}).cl.exitCode, 0);

    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.cl.exitCode, 0);
    // Only the first line is compared whole; the lines after it are searched for single phrases.
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')), std::string("kelvarn ") + kVersion);
    EXPECT_NE(version.out.find("\nCopyright (C) 2026 The Kelvarn developers\n"), std::string::npos)
        << version.out;
    EXPECT_NE(version.out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos)
        << version.out;
}

TEST(CommandLine, AMistakePrintsOneLineAndWhereToReadMoreAndEndsWith2) {
    struct Case {
        std::vector<const char *> args;
        // A piece of the message that names the argument at fault, so a general complaint does not
        // pass.
        const char *says;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"level1"}, "level1"},
        {{"--scale", "huge"}, "huge"},
        {{"--scale"}, "--scale"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen"},
        {{"--mute=maybe"}, "--mute"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.cl.exitCode, 2);
        EXPECT_EQ(p.out, "");
        // A reverse search that starts at position 0 can match only there, so this asks whether
        // the text begins with the prefix.
        EXPECT_EQ(p.err.rfind("kelvarn: ", 0), 0u) << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
        // Two lines: what is wrong, and where to read more; not the whole usage.
        const size_t firstEnd = p.err.find('\n');
        ASSERT_NE(firstEnd, std::string::npos) << p.err;
        EXPECT_EQ(p.err.substr(firstEnd + 1), "Try 'kelvarn --help' for more information.\n");
        EXPECT_EQ(p.err.find("Usage:"), std::string::npos) << p.err;
    }
}

} // namespace
