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

// Starts from the defaults and lets the change touch them, so an expected value names only what
// differs: volume 100, scale fit and mute off need no mention. The parameter is a plain function
// pointer, so the lambdas passed in cannot capture anything.
Settings with(void (*change)(Settings &)) {
    Settings s;
    change(s);
    return s;
}

// Parsing goes on after a bad line: the line is reported under its number, its key keeps the value
// it had, and later lines still count. When a key comes twice the last one wins, so volume 100
// followed by volume 7 gives 7. A key under a section header is a different key, which is why
// fullscreen under [video] is reported and changes nothing.
TEST(Settings, EachKeyIsReadAndEveryBadLineKeepsItsDefault) {
    struct Case {
        // A std::string rather than a C string, because one case holds a zero byte: its length of
        // 16 is given by hand, and without it the text would end after the first line. The long
        // lines are built around the limit: 10 + 188 = 198 bytes is still read, 9 + 190 = 199 is
        // refused.
        std::string text;
        Settings expected;
        // Compared as a whole, so the wording, the line numbers and the order of the messages all
        // count. An empty list means the text must be accepted without a word.
        std::vector<std::string> problems;
    } cases[] = {
        {"", Settings{}, {}},
        {"fullscreen = false\nscale = integer\nvolume = 35\nmute = true\npause_on_focus_loss = "
         "no\n",
         with([](Settings &s) {
             // Fullscreen first, then scale. Together with the three lines below, this moves each
             // of the five settings in the text off its default, so a key that was skipped would
             // show.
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
        // An indented line is a key of its own, not the value above it continued.
        {"mute = true\n  volume = 7\n",
         with([](Settings &s) {
             s.mute = true;
             s.volume = 7;
         }),
         {}},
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
             // The line between these two is no setting at all; both neighbours must still take
             // effect, and the line after it must not lose its place in the count.
             s.mute = true;
             s.volume = 3;
         }),
         {"line 2: not key = value"}},
        {"\x89PNG\r\n\x1a\n\x01\x02garbage", Settings{}, {"line 1: not key = value"}},
        {std::string("volume = 3\n\0\x7f\x45LF", 16), Settings{}, {"it is not a text file"}},
        // A line longer than the parser's buffer is one line, refused whole: the next line keeps
        // its number, and the tail of a long comment never sets a key.
        {"# " + std::string(250, 'x') + "\nvolume = abc\n",
         Settings{},
         {"line 1: longer than 198 bytes", "line 2: volume = abc is not a number from 0 to 100"}},
        {"#" + std::string(198, 'x') + "mute = true\nvolume = 9\n",
         with([](Settings &s) { s.volume = 9; }),
         {"line 1: longer than 198 bytes"}},
        {"volume = 4" + std::string(188, ' ') + "\n" + "mute = on" + std::string(190, ' ') +
             "\r\nscale = 3\n",
         with([](Settings &s) { s.volume = 4; }),
         {"line 2: longer than 198 bytes", "line 3: scale = 3 is not fit or integer"}},
        // What the file holds is shown escaped: no byte of it reaches the terminal as a control.
        {"volume = \x1b[31mred\n\x1b[2J = 1\n",
         Settings{},
         {"line 1: volume = \\x1b[31mred is not a number from 0 to 100",
          "line 2: \\x1b[2J is not a setting"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        // The settings come back as the return value even when there are problems; the messages go
        // to the second argument.
        EXPECT_EQ(parseSettings(c.text, problems), c.expected);
        EXPECT_EQ(problems, c.problems);
    }
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
    // Two extremes: the defaults, and settings where display, volume, mute and pause all differ
    // from them. With the defaults alone, a key left out of the written text would go unnoticed,
    // since reading would fill in the same value. The window has its own test further down.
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

    // A file that is not there is the normal first start, not a problem: the defaults come back
    // and there is nothing to report.
    LoadedSettings missing = loadSettings(file);
    EXPECT_EQ(missing.settings, Settings{});
    EXPECT_EQ(missing.problem, "");

    std::filesystem::create_directory(file);
    LoadedSettings folder = loadSettings(file);
    EXPECT_EQ(folder.settings, Settings{});
    EXPECT_EQ(folder.problem,
              file.string() + ": not a regular file but a folder; using the default settings");
    // The folder is empty, so remove() can take it away; the writes below need the path free for a
    // regular file.
    std::filesystem::remove(file);

    std::string garbage;
    // The multiplier is odd, so every run of 256 steps gives each byte value once: 13, 252, 235
    // and so on, 16 times each over 4096 bytes. Zero bytes and line breaks are therefore among
    // them, and the content is the same on every run.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    dir.write("kelvarn.ini", garbage);
    // The bytes include many line breaks, yet one reason is given for the whole file instead of a
    // message for each line.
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
        // The file says mute = true, so getting the defaults shows that nothing of it was read.
        EXPECT_EQ(locked.settings, Settings{});
        EXPECT_EQ(locked.problem,
                  file.string() + ": Permission denied; using the default settings");
    }
}

TEST(Settings, SavingMakesTheFolderAndReplacesTheFileWhole) {
    test::TempDir dir;
    // Neither config nor kelvarn exists yet, so the first save has to make two levels of folders.
    const auto file = dir.path() / "config" / "kelvarn" / "kelvarn.ini";
    const Settings s = with([](Settings &x) { x.volume = 42; });
    saveSettings(file, s);
    EXPECT_EQ(loadSettings(file).settings, s);
    // Differs from the first save in two keys: mute goes on, and volume goes back from 42 to 100.
    // A save that left the old volume standing would fail the comparison below.
    const Settings t = with([](Settings &x) { x.mute = true; });
    saveSettings(file, t);
    EXPECT_EQ(loadSettings(file).settings, t);
    // A default-constructed directory_iterator is the end, so the distance is the number of
    // entries in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left beside it

    // A folder where the file should be: the save fails and says so, and leaves it alone.
    const auto blocked = dir.path() / "blocked.ini";
    // The inner folder makes the blocking one non-empty, so it cannot be replaced by a rename or
    // removed by a plain delete, and it serves as the mark that nothing was touched.
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_THROW(saveSettings(blocked, s), std::exception);
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
}

TEST(Settings, TheFileLiesInTheConfigFolder) {
    struct Case {
        // Null stands for a variable that is not set, the empty string for one that is set to
        // nothing; both fall back to the home folder.
        const char *xdg;
        const char *home;
        // Empty when neither variable gives an absolute path: there is then no place for the file,
        // and no path relative to the working folder is made up.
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

// The file is read like the game's other files: a regular file of at most 64 KiB, or nothing
// of it; whatever it holds, the line said about it stays short.
TEST(Settings, ALargeOrStrangeFileIsRefusedAtOnceAndTheLineStaysShort) {
    test::TempDir dir;
    const auto file = dir.path() / "kelvarn.ini";

    // Exactly the limit is read; its last line counts.
    std::string full = std::string(kSettingsFileLimit - 12, '\n') + "volume = 33\n";
    // Guards the 12 in the line above, which is the length of the volume line with its line break.
    // If that line changes, this fails before the limit is tested with the wrong size.
    ASSERT_EQ(full.size(), kSettingsFileLimit);
    dir.write("kelvarn.ini", full);
    EXPECT_EQ(loadSettings(file).settings, with([](Settings &s) { s.volume = 33; }));
    EXPECT_EQ(loadSettings(file).problem, "");
    // One byte over the limit. The volume line is still in there, so the defaults show that the
    // file is refused whole and not cut at the limit.
    dir.write("kelvarn.ini", full + "\n");
    EXPECT_EQ(loadSettings(file).settings, Settings{});
    EXPECT_EQ(loadSettings(file).problem,
              file.string() + ": larger than 64 KiB; using the default settings");

    // A FIFO nobody writes to: refused without waiting.
    std::filesystem::remove(file);
    // Opening a FIFO for reading normally blocks until someone opens it for writing, so a loader
    // that simply opened the path would hang the test here.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(loadSettings(file).problem,
              file.string() + ": not a regular file but a FIFO; using the default settings");
    std::filesystem::remove(file);

    // Thousands of bad lines: five are named, the rest counted, each cut short.
    std::string bad;
    // At most 17 bytes a line, about 51,000 in all, which keeps the file under 64 KiB so that its
    // lines are judged and not its size.
    for (int i = 0; i < 3000; ++i)
        bad += "colour" + std::to_string(i) + " = red\n";
    bad += "mute = true\n";
    dir.write("kelvarn.ini", bad);
    LoadedSettings many = loadSettings(file);
    EXPECT_EQ(many.settings, with([](Settings &s) { s.mute = true; }));
    EXPECT_EQ(many.problem, file.string() +
                                ": line 1: colour0 is not a setting; line 2: colour1 is not a "
                                "setting; line 3: colour2 is not a setting; line 4: colour3 is "
                                "not a setting; line 5: colour4 is not a setting; and 2995 more; "
                                "those settings keep their defaults");

    // The lines are 159 and 184 bytes long, below the 198 a line may have, so both are parsed and
    // it is their value and key that must be shortened in the message.
    dir.write("kelvarn.ini",
              "volume = " + std::string(150, '7') + "\n" + std::string(180, 'k') + " = 1\n");
    LoadedSettings longValues = loadSettings(file);
    // The repeated characters alone come to 330, so the bound of 300 beyond the path cannot be met
    // by quoting both in full.
    EXPECT_LT(longValues.problem.size(), file.string().size() + 300);
    EXPECT_NE(longValues.problem.find("line 1: volume = 777"), std::string::npos);
    EXPECT_NE(longValues.problem.find("..."), std::string::npos);
}

TEST(Settings, TextForTheTerminalHasNoControlBytesAndAnEnd) {
    struct Case {
        // Some texts are split into two literals after \x9b because a hex escape takes every hex
        // digit that follows: the 2 of 2J would otherwise become part of the byte.
        std::string text;
        // Text of exactly this length is left as it is; a longer one is cut to it and the three
        // dots are added on top, so 50 letters with a limit of 10 give 13 characters.
        size_t limit;
        std::string expected;
    } cases[] = {
        {"plain text, 100 %", 200, "plain text, 100 %"},
        {"a\tb\nc\rd\x7f\x1b[31m", 200, "a\\x09b\\x0ac\\x0dd\\x7f\\x1b[31m"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", 200,
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"},
        {"\xc2\x9b"
         "2J",
         200, "\\xc2\\x9b2J"}, // C1 CSI, written as UTF-8
        {"\x9b"
         "2J\xff\xc3",
         200, "\\x9b2J\\xff\\xc3"},                                 // no UTF-8 at all, cut sequence
        {"\xc0\xaf\xed\xa0\x80", 200, "\\xc0\\xaf\\xed\\xa0\\x80"}, // overlong, surrogate
        {std::string(50, 'a'), 10, std::string(10, 'a') + "..."},
        {std::string(10, 'a'), 10, std::string(10, 'a')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printable(c.text, c.limit), c.expected) << c.text;
}

// A change rewrites only the value of the key it changes; everything the player wrote stays.
TEST(Settings, AnUpdateRewritesOnlyTheChangedKeysAndKeepsEverythingElse) {
    const Settings muted = with([](Settings &s) { s.mute = true; });
    // 315 bytes, over the parser's line limit, and ending in what looks like a setting. An update
    // that took the tail for a line of its own would rewrite it.
    const std::string longLine = "# " + std::string(300, '-') + " mute = false";
    struct Case {
        const char *what;
        std::string text;
        // The complete settings wanted, not just the change. A key is rewritten when the value
        // read from the text differs from the one here, so volume = abc, which reads as the
        // default 100, stays as it is when 100 is wanted.
        Settings settings;
        std::string expected;
    } cases[] = {
        {"nothing changed", "# mine\nvolume = 100\n", Settings{}, "# mine\nvolume = 100\n"},
        {"nothing changed, no line break at the end", "# mine\n\x05junk", Settings{},
         "# mine\n\x05junk"},
        {"comments, blank lines, unknown keys and an inline comment",
         "# mine\n\ncolour = red\nmute=no   ; M switches\nvolume=80\n", with([](Settings &s) {
             s.mute = true;
             // Has to repeat the file's 80: left at the default of 100, the volume would count as
             // changed and its line would be rewritten too.
             s.volume = 80;
         }),
         "# mine\n\ncolour = red\nmute=true   ; M switches\nvolume=80\n"},
        {"CRLF", "mute = no\r\nvolume = 5\r\n", with([](Settings &s) {
             s.mute = true;
             s.volume = 5;
         }),
         "mute = true\r\nvolume = 5\r\n"},
        {"a key the file lacks, added where it counts",
         "volume = 100\r\n[video]\r\nmute = true\r\n", muted,
         "volume = 100\r\nmute = true\r\n[video]\r\nmute = true\r\n"},
        {"no line break at the end", "volume = 100", muted, "volume = 100\nmute = true\n"},
        {"an empty file", "", muted, "mute = true\n"},
        {"the key twice: both say it", "mute = no\nmute = maybe\n", muted,
         "mute = true\nmute = true\n"},
        {"a bad value that was not changed stays", "volume = abc\nmute = off\n", muted,
         "volume = abc\nmute = true\n"},
        {"a long line stays whole", longLine + "\nmute = 0\n", muted, longLine + "\nmute = true\n"},
        {"an empty value", "volume =\n", with([](Settings &s) { s.volume = 30; }), "volume = 30\n"},
        {"indented lines stand alone", "volume = 100\n  7\n  mute = no\n", muted,
         "volume = 100\n  7\n  mute = true\n"},
        {"a section opened by an indented line, or with a carriage return before it",
         "volume = 100\n \r[video]\nmute = no\n", muted,
         "volume = 100\nmute = true\n \r[video]\nmute = no\n"},
        {"\"[]\" opens no section, a key on the line after it counts",
         "[]\nmute = no\n[ video ; ]\n", muted, "[]\nmute = true\n[ video ; ]\n"},
        {"the display", "fullscreen = yes ; F11\nscale = fit\n", with([](Settings &s) {
             // The file's yes means true, so false is a change; the value alone is replaced and
             // the comment after it stays.
             s.display = {false, ScaleMode::Integer};
         }),
         "fullscreen = false ; F11\nscale = integer\n"},
        {"a window the game does not know stays as the file has it",
         "window_y = 40\nmute = no\nwindow_width = 640\n", muted,
         "window_y = 40\nmute = true\nwindow_width = 640\n"},
        {"a window the game knows replaces the file's, its place kept",
         "window_width = 640\nwindow_height = 480\nwindow_x = 5\n", with([](Settings &s) {
             // Only the size is set and the window is not marked as placed, so window_x = 5 must
             // survive from the file.
             s.window.width = 800;
             s.window.height = 600;
         }),
         "window_width = 800\nwindow_height = 600\nwindow_x = 5\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = updateSettingsText(c.text, c.settings);
        EXPECT_EQ(out, c.expected);
        std::vector<std::string> problems, before;
        // The result must read back as the wanted settings merged with what the file held.
        // Comparing with c.settings alone would fail where the game knows no window and the file's
        // entries are kept. The problems are not checked, since bad lines may rightly remain in
        // the text.
        EXPECT_EQ(parseSettings(out, problems),
                  settingsToWrite(c.settings, parseSettings(c.text, before)));
    }
    // The length of 13 takes in the zero byte after the 12 characters of the line. Text that does
    // not count as text is refused rather than rewritten.
    EXPECT_THROW(updateSettingsText(std::string("mute = true\n\0", 13), muted), std::runtime_error);
}

// What the game writes keeps the player's file; a file it could not read is never replaced.
TEST(Settings, ASaveKeepsThePlayersFileAndNeverReplacesOneItCouldNotRead) {
    using std::filesystem::perms;
    test::TempDir dir;
    const auto file = dir.path() / "kelvarn.ini";
    const Settings muted = with([](Settings &s) { s.mute = true; });

    dir.write("kelvarn.ini", "# my settings\nvolume = 40\nfavourite = blue\nmute = false\n");
    // Differs from what a newly made file would usually get, so the check below can tell whether
    // the save carries the permissions over.
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write | perms::group_read);
    Settings s = muted;
    // Matches the file, so that mute is the only key to change.
    s.volume = 40;
    saveSettings(file, s);
    EXPECT_EQ(dir.read("kelvarn.ini"),
              "# my settings\nvolume = 40\nfavourite = blue\nmute = true\n");
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::mask,
              perms::owner_read | perms::owner_write | perms::group_read);

    struct Case {
        const char *what;
        std::string content; // empty: a FIFO
        std::string why;
    } cases[] = {
        {"too large", std::string(kSettingsFileLimit + 1, '\n'), "larger than 64 KiB"},
        {"not text", std::string("mute = false\n\0\x01", 15), "it is not a text file"},
        {"a FIFO", "", "not a regular file but a FIFO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous round left. Writing to a leftover FIFO would wait for a reader,
        // and mkfifo fails on a path that exists.
        std::filesystem::remove(file);
        if (c.content.empty())
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            dir.write("kelvarn.ini", c.content);
        // Caught by hand instead of with EXPECT_THROW because the message is checked as well: it
        // has to name the file, the reason, and that the file was left alone.
        try {
            saveSettings(file, muted);
            // Records the failure without leaving the test, so the checks after the catch still
            // tell what became of the file.
            ADD_FAILURE() << "saved";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(std::string(e.what()),
                      file.string() + ": " + c.why + "; the file is left as it is");
        }
        // A FIFO is checked by its type only, as reading it back would block.
        if (c.content.empty())
            EXPECT_TRUE(std::filesystem::is_fifo(file));
        else
            EXPECT_EQ(dir.read("kelvarn.ini"), c.content);
        EXPECT_FALSE(dir.exists("kelvarn.ini.tmp"));
    }

    if (geteuid() != 0) {              // root reads whatever the permissions say
        std::filesystem::remove(file); // the FIFO
        dir.write("kelvarn.ini", "# mine\nmute = false\n");
        std::filesystem::permissions(file, perms::none);
        // Replacing a file by renaming another over it takes rights on the folder, not on the
        // file, so the system would not stop such a save; the refusal has to come from failing to
        // read the old content.
        EXPECT_THROW(saveSettings(file, muted), std::runtime_error);
        EXPECT_EQ(std::filesystem::status(file).permissions() & perms::mask, perms::none);
        // The owner needs read permission again before the test can compare the content.
        std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
        EXPECT_EQ(dir.read("kelvarn.ini"), "# mine\nmute = false\n");
    }
}

} // namespace

TEST(Settings, TheWindowsSizeAndPlaceAreKeptAndBadOnesLeftOut) {
    Settings s;
    // Width, height, whether the place is known, then x and y. A negative coordinate is valid, so
    // -20 has to survive the round trip.
    s.window = WindowPlace{1000, 700, true, -20, 35};
    std::vector<std::string> problems;
    EXPECT_EQ(parseSettings(formatSettings(s), problems), s);
    EXPECT_TRUE(problems.empty());
    s.window.placed = false; // a desktop that does not say where windows stand
    EXPECT_EQ(formatSettings(s).find("window_x"), std::string::npos);
    // s still holds x = -20 and y = 35, but the text has no window_x. The two compare equal only
    // because the place does not count while placed is false.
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
        // Works because each case is either wholly good or wholly bad: a good one leaves a width
        // or a place behind, a bad one leaves neither and must be reported. A case mixing good and
        // bad lines would need its own field for this.
        EXPECT_EQ(found.empty(), c.expected.width > 0 || c.expected.placed);
    }
}
