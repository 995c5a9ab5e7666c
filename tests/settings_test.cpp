// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: what is read from it, what is reported, what is written back.
#include "app/settings.h"

#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace kv;

namespace {

Settings with(void (*change)(Settings &)) {
    Settings s;
    change(s);
    return s;
}

TEST(Settings, EachKeyIsReadAndEveryBadLineKeepsItsDefault) {
    struct Case {
        std::string text;
        Settings expected;
        std::vector<std::string> problems;
    } cases[] = {
        {"", Settings{}, {}},
        {"fullscreen = false\nscale = integer\nvolume = 35\nmute = true\npause_on_focus_loss = "
         "no\n",
         with([](Settings &s) {
             s.display = {false, ScaleMode::Integer};
             s.volume = 35;
             s.mute = true;
             s.pauseOnFocusLoss = false;
         }),
         {}},
        // Comments, blank lines, spaces, a last line without a line break, CRLF.
        {"; mine\r\n\r\n# also\r\n  volume=0  \r\nscale = fit",
         with([](Settings &s) { s.volume = 0; }),
         {}},
        {"volume = 100\nvolume = 7\n", with([](Settings &s) { s.volume = 7; }), {}},
        {"volume = abc\nmute = true\n",
         with([](Settings &s) { s.mute = true; }),
         {"line 1: volume = abc is not a number from 0 to 100"}},
        {"volume = 101\nvolume = -1\nvolume = 5x\nvolume =\n",
         Settings{},
         {"line 1: volume = 101 is not a number from 0 to 100",
          "line 2: volume = -1 is not a number from 0 to 100",
          "line 3: volume = 5x is not a number from 0 to 100",
          "line 4: volume = (nothing) is not a number from 0 to 100"}},
        {"scale = huge\n", Settings{}, {"line 1: scale = huge is not fit or integer"}},
        {"mute = maybe\nfullscreen = 2\n",
         Settings{},
         {"line 1: mute = maybe is not true or false",
          "line 2: fullscreen = 2 is not true or false"}},
        {"colour = red\nmute = on\n",
         with([](Settings &s) { s.mute = true; }),
         {"line 1: colour is not a setting"}},
        {"[video]\nfullscreen = false\n",
         Settings{},
         {"line 2: [video] fullscreen is not a setting"}},
        {"mute = yes\nthis is no setting\nvolume = 3\n",
         with([](Settings &s) {
             s.mute = true;
             s.volume = 3;
         }),
         {"line 2: not key = value"}},
        {"\x89PNG\r\n\x1a\n\x01\x02garbage", Settings{}, {"line 1: not key = value"}},
        {std::string("volume = 3\n\0\x7f\x45LF", 16), Settings{}, {"it is not a text file"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        EXPECT_EQ(parseSettings(c.text, problems), c.expected);
        EXPECT_EQ(problems, c.problems);
    }
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
    for (const Settings &s : {Settings{}, with([](Settings &x) {
                                  x.display = {false, ScaleMode::Integer};
                                  x.volume = 0;
                                  x.mute = true;
                                  x.pauseOnFocusLoss = false;
                              })}) {
        std::vector<std::string> problems;
        EXPECT_EQ(parseSettings(formatSettings(s), problems), s);
        EXPECT_TRUE(problems.empty());
    }
}

// Whatever lies at the file's place, the game gets settings it can start with, and at most one
// line to report.
TEST(Settings, AFileThatCannotBeUsedGivesTheDefaultsAndOneLine) {
    test::TempDir dir;
    const auto file = dir.path() / "kelvarn.ini";

    LoadedSettings missing = loadSettings(file);
    EXPECT_EQ(missing.settings, Settings{});
    EXPECT_EQ(missing.problem, "");

    std::filesystem::create_directory(file);
    LoadedSettings folder = loadSettings(file);
    EXPECT_EQ(folder.settings, Settings{});
    EXPECT_EQ(folder.problem, file.string() + ": not a file; using the default settings");
    std::filesystem::remove(file);

    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    dir.write("kelvarn.ini", garbage);
    LoadedSettings binary = loadSettings(file);
    EXPECT_EQ(binary.settings, Settings{});
    EXPECT_EQ(binary.problem,
              file.string() + ": it is not a text file; those settings keep their defaults");

    dir.write("kelvarn.ini", "volume = abc\nscale = huge\nmute = true\n");
    LoadedSettings bad = loadSettings(file);
    EXPECT_EQ(bad.settings, with([](Settings &s) { s.mute = true; }));
    EXPECT_EQ(
        bad.problem,
        file.string() +
            ": line 1: volume = abc is not a number from 0 to 100; line 2: scale = huge is not "
            "fit or integer; those settings keep their defaults");
    EXPECT_EQ(bad.problem.find('\n'), std::string::npos);

    if (geteuid() != 0) { // root reads whatever the permissions say
        dir.write("kelvarn.ini", "mute = true\n");
        ::chmod(file.c_str(), 0);
        LoadedSettings locked = loadSettings(file);
        EXPECT_EQ(locked.settings, Settings{});
        EXPECT_EQ(locked.problem, file.string() + ": cannot be read; using the default settings");
    }
}

TEST(Settings, SavingMakesTheFolderAndReplacesTheFileWhole) {
    test::TempDir dir;
    const auto file = dir.path() / "config" / "kelvarn" / "kelvarn.ini";
    const Settings s = with([](Settings &x) { x.volume = 42; });
    saveSettings(file, s);
    EXPECT_EQ(loadSettings(file).settings, s);
    const Settings t = with([](Settings &x) { x.mute = true; });
    saveSettings(file, t);
    EXPECT_EQ(loadSettings(file).settings, t);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left beside it

    // A folder where the file should be: the save fails and says so, and leaves it alone.
    const auto blocked = dir.path() / "blocked.ini";
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_THROW(saveSettings(blocked, s), std::exception);
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
}

TEST(Settings, TheFileLiesInTheConfigFolder) {
    struct Case {
        const char *xdg;
        const char *home;
        const char *expected;
    } cases[] = {
        {"/x/cfg", "/home/a", "/x/cfg/kelvarn/kelvarn.ini"},
        {nullptr, "/home/a", "/home/a/.config/kelvarn/kelvarn.ini"},
        {"", "/home/a", "/home/a/.config/kelvarn/kelvarn.ini"},
        {"relative/cfg", "/home/a", "/home/a/.config/kelvarn/kelvarn.ini"}, // relative: ignored
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(settingsFile(c.xdg, c.home).string(), c.expected) << (c.xdg ? c.xdg : "(unset)");
}

} // namespace

TEST(Settings, TheWindowsSizeAndPlaceAreKeptAndBadOnesLeftOut) {
    Settings s;
    s.window = WindowPlace{1000, 700, true, -20, 35};
    std::vector<std::string> problems;
    EXPECT_EQ(parseSettings(formatSettings(s), problems), s);
    EXPECT_TRUE(problems.empty());
    s.window.placed = false; // a desktop that does not say where windows stand
    EXPECT_EQ(formatSettings(s).find("window_x"), std::string::npos);
    EXPECT_EQ(parseSettings(formatSettings(s), problems), s);

    const struct {
        const char *line;
        WindowPlace expected;
    } cases[] = {
        {"window_width = 1280\nwindow_height = 960\n", WindowPlace{1280, 960, false, 0, 0}},
        {"window_width = 12\n", WindowPlace{}},
        {"window_height = 99999\n", WindowPlace{}},
        {"window_x = 10.5\n", WindowPlace{}},
        {"window_y = -40\n", WindowPlace{0, 0, true, 0, -40}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> found;
        const Settings read = parseSettings(c.line, found);
        EXPECT_EQ(read.window, c.expected);
        EXPECT_EQ(found.empty(), c.expected.width > 0 || c.expected.placed);
    }
}
