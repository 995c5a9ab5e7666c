// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are broken, hostile or merely odd: the game plays them or says it cannot, and
// never crashes, hangs or loses what it had. The sanitizer run of the suite checks that no
// reader goes past the bytes it was given.
#include "player/player.h"
#include "shell/save_file.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kv;

namespace {

const std::string kFileError = "File error. Run setup-file again";
const std::string kNotALibrary = "Not a valid Sound Library File";
using Bytes = std::vector<uint8_t>;

std::vector<std::string> playableRows() {
    return test::PlayableMap().rows;
}

std::string level(const std::string &line0 = "3") {
    return test::levelText(line0, playableRows());
}

// The playable level with row `row` (1-based) replaced.
std::string withRow(int row, const std::string &text) {
    std::vector<std::string> rows = playableRows();
    rows[static_cast<size_t>(row - 1)] = text;
    return test::levelText("3", rows);
}

std::string replaced(std::string s, const std::string &from, const std::string &to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Bytes that look like nothing: a fixed pseudo-random sequence.
std::string noise(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 2463534242u;
    for (char &c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return s;
}

// A click on the board at (x, y) of the board panel.
void clickBoard(test::Game &g, int x, int y) {
    g.clickOn(g.form.Panel1, x, y);
}

// What a player does once a level is up (or not): tools, building, firing, time passing.
void playABit(test::Game &g) {
    TMainForm &f = g.form;
    for (Image *tool : {&f.buttwall, &f.buttindustry, &f.butthouse, &f.buttground}) {
        g.clickOn(*tool);
        g.moveOver(f.Panel1, 40, 60);
        clickBoard(g, 40, 60);
    }
    g.moveOver(f.Panel1, 600, 170);
    clickBoard(g, 600, 170);
    clickBoard(g, 740, 355);
    g.advance(2500);
    g.app.dispatch([&] { f.RefreshBoard(); }); // as its timer runs it
    g.advance(2500);
}

} // namespace

// Every file as the level file b1.qwe (New Game) and as the saved game b0.qwe (Load Game, Yes).
TEST(BadFiles, LevelAndSavedGameFilesPlayOrGiveTheFileError) {
    struct Case {
        const char *what;
        std::function<std::string()> bytes;
        int plays;         // the level number it plays as, or 0: the file error
        const char *why{}; // the file error's cause on stderr, after "kelvarn: FILE: "
    };
    const std::string good = level();
    // The playable level with lines after the map up to `total` bytes in all.
    auto padded = [&](size_t total) {
        std::string s = good;
        while (s.size() + 52 <= total)
            s += std::string(50, 'X') + "\r\n";
        return s + std::string(total - s.size(), 'X');
    };
    const std::vector<Case> cases = {
        {"empty", [] { return std::string(); }, 0, "line 0 \"\" is not a level number"},
        {"a single line", [] { return std::string("3\r\n"); }, 0},
        {"a single line without a break", [] { return std::string("3"); }, 0},
        {"29 rows", [] { return level().substr(0, level().rfind("\r\n", level().size() - 3) + 2); },
         0, "only 29 map rows, not 30"},
        {"binary", [] { return noise(5000); }, 0},
        {"binary after a good line 0", [] { return "3\r\n" + noise(5000); }, 0},
        {"NUL bytes in the rows",
         [&] { return replaced(good, "XXXXX", std::string("X\0X\0X", 5)); }, 3},
        {"a NUL byte on line 0", [] { return level(std::string("3\0", 2)); }, 0,
         "line 0 \"3\\x00\" is not a level number"},
        {"a 10 MB row", [] { return withRow(7, std::string(10 << 20, '1')); }, 0,
         "larger than 1 MiB"},
        {"a 10 MB line 0", [] { return level(std::string(10 << 20, '7')); }, 0,
         "larger than 1 MiB"},
        {"10 MB without a line break", [] { return std::string(10 << 20, '3'); }, 0,
         "larger than 1 MiB"},
        {"a million lines after the map",
         [] {
             std::string s = level();
             for (int i = 0; i < 1000000; ++i)
                 s += "XXXX\r\n";
             return s;
         },
         0, "larger than 1 MiB"},
        {"exactly 1 MiB", [&] { return padded(1 << 20); }, 3},
        {"1 MiB and one byte", [&] { return padded((1 << 20) + 1); }, 0, "larger than 1 MiB"},
        {"a row of 900 KB", [] { return withRow(7, std::string(900 << 10, '1')); }, 3},
        {"a million lines of nothing", [] { return std::string(1000000, '\n'); }, 0},
        {"line 0 \"1e3\"", [] { return level("1e3"); }, 0, "line 0 \"1e3\" is not a level number"},
        {"line 0 \"-1\"", [] { return level("-1"); }, -1},
        {"line 0 \" 3\"", [] { return level(" 3"); }, 0},
        {"line 0 \"99999999999\"", [] { return level("99999999999"); }, 0},
        {"line 0 empty", [] { return level(""); }, 0},
        {"line 0 with a byte-order mark",
         [] {
             return level("\xEF\xBB\xBF"
                          "3");
         },
         0},
        {"only CR line ends", [&] { return replaced(good, "\r\n", "\r"); }, 3},
        {"only LF line ends", [&] { return replaced(good, "\r\n", "\n"); }, 3},
        {"CR CR LF line ends", [&] { return replaced(good, "\r\n", "\r\r\n"); }, 0},
        {"a row of 0 characters", [] { return withRow(12, ""); }, 0},
        {"a row of 49 characters", [] { return withRow(12, std::string(49, 'X')); }, 0,
         "row 12 has 49 characters"},
        {"the last row of 49 characters", [] { return withRow(30, std::string(49, 'X')); }, 0},
        {"a row of 51 characters", [] { return withRow(12, std::string(51, 'A')); }, 3},
        {"a row of 300 characters", [] { return withRow(12, std::string(300, 'G')); }, 3},
        {"bytes above 127",
         [] {
             std::string row;
             for (int i = 0; i < kCols; ++i)
                 row += static_cast<char>(0x80 + i * 2);
             return withRow(20, row);
         },
         3},
        {"every row of bytes above 127",
         [] {
             return test::levelText("3",
                                    std::vector<std::string>(kRows, std::string(kCols, '\xFF')));
         },
         3},
    };

    enum class Way { NewGame, LoadGame };
    for (const Case &c : cases) {
        const std::string bytes = c.bytes();
        for (Way way : {Way::NewGame, Way::LoadGame}) {
            SCOPED_TRACE(std::string(c.what) +
                         (way == Way::NewGame ? ", as b1.qwe" : ", as b0.qwe"));
            test::Game g;
            TMainForm &f = g.form;
            if (way == Way::NewGame) {
                g.dir.write("b1.qwe", bytes);
                g.clickOn(f.buttnew); // at level 1 New Game starts at once
            } else {
                g.dir.write("b0.qwe", bytes);
                g.clickOn(f.buttload);
                g.clickOn(f.buttyes);
            }
            const std::string file = way == Way::NewGame ? "b1.qwe" : "b0.qwe";
            if (c.plays != 0) {
                EXPECT_TRUE(g.host.messages.empty());
                EXPECT_TRUE(g.host.causes.empty()) << g.host.causes.front();
                EXPECT_EQ(f.Model.level, c.plays);
                EXPECT_TRUE(f.Model.gameOn && !f.imagegrey.Visible && f.Model.playing &&
                            f.musyta.Enabled && f.TimerDator.Enabled());
                TextLines asRead;
                asRead.setText(bytes);
                EXPECT_TRUE(f.MemoBana.lines() == asRead.lines())
                    << "the map text is not the file as read";
            } else {
                EXPECT_EQ(g.host.messages, std::vector<std::string>{kFileError});
                // One line on stderr, naming the file and why.
                ASSERT_EQ(g.host.causes.size(), 1u);
                EXPECT_EQ(g.host.causes[0].rfind("kelvarn: " + file + ": ", 0), 0u)
                    << g.host.causes[0];
                if (c.why) {
                    EXPECT_EQ(g.host.causes[0], "kelvarn: " + file + ": " + c.why);
                }
                EXPECT_EQ(f.Model.level, 1);
                EXPECT_FALSE(f.Model.playing || f.musyta.Enabled || f.TimerDator.Enabled() ||
                             f.Timerrita.Enabled());
            }

            const size_t messages = g.host.messages.size();
            playABit(g);
            EXPECT_EQ(g.host.messages.size(), messages) << g.host.messages.back();
            if (c.plays != 0 && f.Model.gameOn) {
                // What was played is saved whole and loads again.
                g.clickOn(f.buttsave);
                g.clickOn(f.buttyes);
                EXPECT_EQ(g.host.messages.size(), messages);
                EXPECT_TRUE(g.dir.read("b0.qwe") == f.MemoBana.text())
                    << "b0.qwe is not the map text";
                EXPECT_FALSE(g.dir.exists(AtomicFileWriter::TemporaryName("b0.qwe")));
                f.StartLevel(0);
                EXPECT_EQ(g.host.messages.size(), messages);
                EXPECT_TRUE(f.musyta.Enabled);
            }
        }
    }
}

// A folder where a file should be: the level start reports the file error, a save its own
// error, and neither leaves anything behind.
TEST(BadFiles, AFolderInPlaceOfAFile) {
    for (const char *name : {"b1.qwe", "b0.qwe"}) {
        SCOPED_TRACE(name);
        test::Game g;
        TMainForm &f = g.form;
        std::filesystem::create_directory(g.dir.path() / name);
        if (std::string(name) == "b1.qwe") {
            g.clickOn(f.buttnew);
        } else {
            g.clickOn(f.buttload);
            g.clickOn(f.buttyes);
        }
        EXPECT_EQ(g.host.messages, std::vector<std::string>{kFileError});
        EXPECT_FALSE(f.musyta.Enabled);
    }
    test::Game g;
    TMainForm &f = g.form;
    g.dir.write("b1.qwe", level("1"));
    std::filesystem::create_directory(g.dir.path() / "b0.qwe");
    g.clickOn(f.buttnew);
    ASSERT_TRUE(f.musyta.Enabled);
    g.clickOn(f.buttsave);
    g.clickOn(f.buttyes);
    EXPECT_EQ(g.host.messages, std::vector<std::string>{"Error occured, try again"});
    EXPECT_TRUE(std::filesystem::is_directory(g.dir.path() / "b0.qwe"));
    EXPECT_FALSE(g.dir.exists(AtomicFileWriter::TemporaryName("b0.qwe")));
    EXPECT_TRUE(f.musyta.Enabled && f.TimerDator.Enabled());
}

namespace {

// Something other than a regular file at `path`, made as someone might leave it there.
struct Special {
    const char *what;
    const char *why; // the cause on stderr
    std::function<void(const std::filesystem::path &)> make;
};

void makeSocket(const std::filesystem::path &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // A relative name: the test folder's full path may be longer than a socket name can be.
    const std::string name = path.filename().string();
    std::memcpy(addr.sun_path, name.c_str(), name.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd); // the socket file stays
}

const std::vector<Special> &specials() {
    static const std::vector<Special> all = {
        {"a FIFO", "not a regular file but a FIFO",
         [](const std::filesystem::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a FIFO", "not a regular file but a FIFO",
         [](const std::filesystem::path &p) {
             ASSERT_EQ(::mkfifo((p.string() + ".fifo").c_str(), 0600), 0);
             std::filesystem::create_symlink(p.filename().string() + ".fifo", p);
         }},
        {"a link to /dev/zero", "not a regular file but a device",
         [](const std::filesystem::path &p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a link to /dev/null", "not a regular file but a device",
         [](const std::filesystem::path &p) { std::filesystem::create_symlink("/dev/null", p); }},
        {"a socket", "not a regular file but a socket", makeSocket},
        {"a folder", "not a regular file but a folder",
         [](const std::filesystem::path &p) { std::filesystem::create_directory(p); }},
    };
    return all;
}

} // namespace

// A FIFO, a device, a socket or a folder where a level, the saved game or the sound library
// should be: each is refused at once, as an unreadable file is, with one line on stderr saying
// what it is. A FIFO with no writer would block a plain open for ever: a hang here is the
// fault.
TEST(BadFiles, SpecialFilesAreRefusedWithoutWaiting) {
    for (const Special &sp : specials()) {
        SCOPED_TRACE(sp.what);
        for (const char *name : {"b1.qwe", "b0.qwe"}) {
            SCOPED_TRACE(name);
            test::Game g;
            TMainForm &f = g.form;
            sp.make(g.dir.path() / name);
            if (std::string(name) == "b1.qwe") {
                g.clickOn(f.buttnew);
            } else {
                g.clickOn(f.buttload);
                g.clickOn(f.buttyes);
            }
            EXPECT_EQ(g.host.messages, std::vector<std::string>{kFileError});
            EXPECT_EQ(g.host.causes,
                      std::vector<std::string>{"kelvarn: " + std::string(name) + ": " + sp.why});
            EXPECT_FALSE(f.musyta.Enabled || f.TimerDator.Enabled());
        }
        {
            SCOPED_TRACE("sndfx.sdl");
            test::Game g(false);
            TMainForm &f = g.form;
            g.host.messages.clear();
            g.host.causes.clear();
            sp.make(g.dir.path() / "sndfx.sdl");
            g.app.activate();
            EXPECT_EQ(g.host.messages, std::vector<std::string>{"Cannot open file sndfx.sdl"});
            EXPECT_EQ(g.host.causes,
                      std::vector<std::string>{std::string("kelvarn: sndfx.sdl: ") + sp.why});
            EXPECT_EQ(f.DGCAudio1.voiceCount(), 0);
        }
    }
}

// The save writes over a regular file or makes a new one, and over nothing else: what stands
// at b0.qwe is left as it was, the player sees the save error and stderr says why.
TEST(BadFiles, TheSaveRefusesToReplaceAnythingButARegularFile) {
    for (const Special &sp : specials()) {
        SCOPED_TRACE(sp.what);
        test::Game g;
        TMainForm &f = g.form;
        g.dir.write("b1.qwe", level("1"));
        const std::filesystem::path saved = g.dir.path() / "b0.qwe";
        sp.make(saved);
        const auto type = std::filesystem::symlink_status(saved).type();
        g.clickOn(f.buttnew);
        ASSERT_TRUE(f.musyta.Enabled);
        g.clickOn(f.buttsave);
        g.clickOn(f.buttyes);
        EXPECT_EQ(g.host.messages, std::vector<std::string>{"Error occured, try again"});
        EXPECT_EQ(g.host.causes,
                  std::vector<std::string>{std::string("kelvarn: b0.qwe: ") + sp.why});
        EXPECT_EQ(std::filesystem::symlink_status(saved).type(), type);
        EXPECT_FALSE(g.dir.exists(AtomicFileWriter::TemporaryName("b0.qwe")));
        EXPECT_TRUE(f.musyta.Enabled && f.TimerDator.Enabled());
    }
}

// A library over 64 MiB is refused before it is read; one whose sounds would take more than
// 64 MiB at the game's rate before they are converted. Either leaves no sounds, and the game
// says why.
TEST(BadFiles, SoundLibrariesOverTheLimitsAreRefused) {
    auto header = [](uint32_t rate, uint32_t samples) {
        std::vector<kv::Sound> one(1);
        Bytes b = kv::encodeSoundLibrary(one);
        for (int i = 0; i < 4; ++i) {
            b[8 + size_t(i)] = static_cast<uint8_t>(rate >> (8 * i));
            b[13 + size_t(i)] = static_cast<uint8_t>(samples >> (8 * i));
        }
        return b;
    };
    {
        SCOPED_TRACE("a 200 MB file (sparse: it takes no disk)");
        test::Game g;
        TMainForm &f = g.form;
        const uint32_t samples = 100u << 20;
        const Bytes head = header(4000, samples);
        g.dir.write("sndfx.sdl", std::string(head.begin(), head.end()));
        std::filesystem::resize_file(g.dir.path() / "sndfx.sdl", head.size() + 2 * size_t(samples));
        g.host.messages.clear();
        g.host.causes.clear();
        g.app.activate();
        EXPECT_EQ(g.host.messages, std::vector<std::string>{kNotALibrary});
        EXPECT_EQ(g.host.causes,
                  std::vector<std::string>{"kelvarn: sndfx.sdl: larger than 64 MiB"});
        EXPECT_EQ(f.DGCSoundLib1.Count(), 0);
        EXPECT_EQ(f.DGCAudio1.voiceCount(), 17) << "the voices of the last good library play on";
    }
    struct Case {
        uint32_t rate, samples;
        bool refused;
    };
    // 2^25 samples are 64 MiB, held at the file's own rate whatever it is.
    const Case cases[] = {
        {22050, 1u << 25, false},
        {22050, (1u << 25) + 1, true},
        {4000, (1u << 25) + 1, true},
        {4000, 6087000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples at " + std::to_string(c.rate));
        Bytes b = header(c.rate, c.samples);
        b.resize(b.size() + 2 * size_t(c.samples));
        SoundLibrary lib;
        if (c.refused) {
            try {
                lib.loadFromBytes(b.data(), b.size());
                ADD_FAILURE() << "loaded";
            } catch (const InvalidSoundLibrary &e) {
                EXPECT_EQ(std::string(e.what()), kNotALibrary);
                EXPECT_EQ(e.reason(), "its sounds would take more than 64 MiB");
            }
            EXPECT_EQ(lib.Count(), 0);
        } else {
            lib.loadFromBytes(b.data(), b.size());
            EXPECT_EQ(lib.Count(), 1);
        }
    }
}

// An activation whose library is the file loaded last keeps the sounds it holds; a file
// written anew since is read again.
TEST(BadFiles, TheSameLibraryIsNotReadAgain) {
    test::Game g;
    TMainForm &f = g.form;
    const std::shared_ptr<const Sound> first = f.DGCSoundLib1.sound(0);
    g.app.activate();
    EXPECT_EQ(f.DGCSoundLib1.sound(0), first) << "read again";
    EXPECT_EQ(f.DGCAudio1.voiceCount(), 17);
    g.dir.write("sndfx.sdl", test::soundLibraryBytes(18));
    g.app.activate();
    EXPECT_EQ(f.DGCSoundLib1.Count(), 18) << "the new file was not read";
    EXPECT_TRUE(g.host.messages.empty());
}

namespace {

std::string loadError(SoundLibrary &lib, const Bytes &b) {
    try {
        lib.loadFromBytes(b.data(), b.size());
    } catch (const std::exception &e) {
        return e.what();
    }
    return "";
}

uint32_t get(const Bytes &b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint32_t(b[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}
void put(Bytes &b, size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Where the fields of a version 2 library lie.
struct Entry {
    size_t start;   // the name length byte
    size_t count;   // the sample count
    size_t samples; // the first sample
    size_t end;     // just after the last sample
};
std::vector<Entry> entries(const Bytes &b) {
    std::vector<Entry> out;
    size_t at = 12;
    for (uint32_t i = 0; i < get(b, 6, 2); ++i) {
        Entry e;
        e.start = at;
        e.count = at + 1 + b[at];
        e.samples = e.count + 4;
        e.end = e.samples + 2 * size_t(get(b, e.count, 4));
        out.push_back(e);
        at = e.end;
    }
    return out;
}

} // namespace

// The real library of the build, cut short and with counts and lengths that lie.
TEST(BadFiles, BrokenSoundLibrariesAreRefusedAndTheGameGoesOn) {
    std::ifstream in(std::string(KELVARN_GAME_DIR) + "/sndfx.sdl", std::ios::binary);
    ASSERT_TRUE(in) << "the build makes sndfx.sdl beside the game";
    const Bytes real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(real.size(), 12u);
    ASSERT_EQ(get(real, 4, 2), 2u);
    const std::vector<Entry> sounds = entries(real);
    ASSERT_EQ(sounds.size(), 17u);
    ASSERT_EQ(sounds.back().end, real.size());
    {
        SoundLibrary lib;
        ASSERT_EQ(loadError(lib, real), "");
        ASSERT_EQ(lib.Count(), 17);
    }

    // Cut at every byte of the header and of each entry's name and count, and at every byte of
    // the first and last 8 bytes of each sound's samples. A cut anywhere inside one sound's
    // samples fails at that sound's count, so these stand for all cuts between them; loading
    // all 1.7 million prefixes would take the suite hours.
    std::set<size_t> cuts;
    for (size_t n = 0; n <= 12; ++n)
        cuts.insert(n);
    for (const Entry &e : sounds) {
        for (size_t n = e.start; n <= e.samples && n < real.size(); ++n)
            cuts.insert(n);
        for (size_t n = e.samples; n < std::min(e.end, e.samples + 8); ++n)
            cuts.insert(n);
        for (size_t n = e.end > 8 ? e.end - 8 : 0; n < e.end; ++n)
            cuts.insert(n);
    }
    for (size_t n : cuts) {
        if (n >= real.size())
            continue;
        SoundLibrary lib;
        lib.add(Sound{"held before", {1, 2, 3}});
        const Bytes prefix(real.begin(),
                           real.begin() + static_cast<std::ptrdiff_t>(n)); // exactly n bytes
        ASSERT_EQ(loadError(lib, prefix), kNotALibrary) << "cut to " << n << " bytes";
        ASSERT_EQ(lib.Count(), 0) << "cut to " << n << " bytes";
    }

    auto lying = [&](size_t at, uint32_t v, int n) {
        Bytes b = real;
        put(b, at, v, n);
        return b;
    };
    const Entry &first = sounds.front();
    const Entry &last = sounds.back();
    struct Lie {
        const char *what;
        Bytes bytes;
    };
    std::vector<Lie> lies = {
        {"no sounds", lying(6, 0, 2)},
        {"16 sounds", lying(6, 16, 2)},
        {"18 sounds", lying(6, 18, 2)},
        {"65535 sounds", lying(6, 0xFFFF, 2)},
        {"version 3", lying(4, 3, 2)},
        {"version 1", lying(4, 1, 2)},
        {"rate 0", lying(8, 0, 4)},
        {"rate 2^32-1", lying(8, 0xFFFFFFFF, 4)},
        {"first name 255 bytes long", lying(first.start, 255, 1)},
        {"first sound one sample longer", lying(first.count, get(real, first.count, 4) + 1, 4)},
        {"first sound one sample shorter", lying(first.count, get(real, first.count, 4) - 1, 4)},
        {"first sound 2^32-1 samples", lying(first.count, 0xFFFFFFFF, 4)},
        {"first sound 2^31 samples", lying(first.count, 0x80000000, 4)},
        {"last sound one sample longer", lying(last.count, get(real, last.count, 4) + 1, 4)},
        {"last sound one sample shorter", lying(last.count, get(real, last.count, 4) - 1, 4)},
        {"last name 255 bytes long", lying(last.start, 255, 1)},
        {"a byte after the end",
         [&] {
             Bytes b = real;
             b.push_back(0);
             return b;
         }()},
    };
    for (const Lie &l : lies) {
        SoundLibrary lib;
        EXPECT_EQ(loadError(lib, l.bytes), kNotALibrary) << l.what;
        EXPECT_EQ(lib.Count(), 0) << l.what;
    }

    // Through the game: a broken library at a later activation leaves the voices of the last
    // good one, and the level plays with sound; at the first activation the game tells it once
    // and then runs silent, every sound asked for left out.
    const std::vector<Lie> inGame = {
        {"empty", {}},
        {"cut in the header", Bytes(real.begin(), real.begin() + 7)},
        {"cut in the middle",
         Bytes(real.begin(), real.begin() + static_cast<std::ptrdiff_t>(real.size() / 2))},
        {"cut one byte short", Bytes(real.begin(), real.end() - 1)},
        {"18 sounds", lies[2].bytes},
        {"last sound one sample longer", lies[13].bytes},
    };
    for (const Lie &l : inGame) {
        SCOPED_TRACE(l.what);
        {
            test::Game g; // a good library at the first activation
            TMainForm &f = g.form;
            g.dir.write("b1.qwe", level("1"));
            g.dir.write("sndfx.sdl", std::string(l.bytes.begin(), l.bytes.end()));
            g.app.activate();
            ASSERT_EQ(g.host.messages, std::vector<std::string>{kNotALibrary});
            EXPECT_EQ(f.DGCSoundLib1.Count(), 0);
            EXPECT_EQ(f.DGCAudio1.voiceCount(), 17);
            g.pressOk();
            g.clickOn(f.buttnew);
            EXPECT_EQ(g.host.messages.size(), 1u);
            EXPECT_TRUE(f.musyta.Enabled);
            playABit(g);
            EXPECT_EQ(g.host.messages.size(), 1u);
        }
        {
            test::Game g(false); // no library yet
            TMainForm &f = g.form;
            g.dir.write("b1.qwe", level("1"));
            g.dir.write("sndfx.sdl", std::string(l.bytes.begin(), l.bytes.end()));
            g.host.messages.clear();
            g.app.activate();
            ASSERT_EQ(g.host.messages, std::vector<std::string>{kNotALibrary});
            while (g.app.messageOpen()) // this one, and the missing file's before it
                g.pressOk();
            g.clickOn(f.buttnew);
            EXPECT_TRUE(f.musyta.Enabled);
            EXPECT_EQ(f.DGCAudio1.voiceCount(), 0);
            playABit(g);
            EXPECT_EQ(g.host.messages.size(), 1u);
        }
    }
}

// The game writes the saved game and nothing else: ten levels played through with saves,
// loads, wins and a quit leave every level file byte for byte as it was, and no stray file.
TEST(NoDataLost, PlayingWithSavesNeverWritesALevelFile) {
    test::Game g;
    TMainForm &f = g.form;
    std::map<std::string, std::string> levels;
    for (int n = 1; n <= 10; ++n) {
        const std::string name = "b" + std::to_string(n) + ".qwe";
        std::ifstream in(std::string(KELVARN_SOURCE_DIR) + "/levels/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        levels[name] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        g.dir.write(name, levels[name]);
    }
    auto filesBeside = [&] {
        std::set<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(g.dir.path()))
            names.insert(e.path().filename().string());
        return names;
    };
    std::set<std::string> expected = filesBeside();
    expected.insert("b0.qwe");

    g.clickOn(f.buttnew);
    ASSERT_EQ(f.Model.level, 1);
    for (int round = 0; round < 40 && !g.app.closed(); ++round) {
        playABit(g);
        g.clickOn(f.buttsave);
        g.clickOn(f.buttyes);
        if (f.Model.gameOn) {
            EXPECT_TRUE(g.dir.read("b0.qwe") == f.MemoBana.text()) << "round " << round;
        }
        g.clickOn(f.buttload);
        g.clickOn(f.buttyes);
        if (f.musyta.Enabled && f.Model.level < 10) {
            kv::LevelWon(f.Model, f); // as a shot on the gold house ends it
            f.UpdateControls();
            g.clickOn(f.panelq);
        } else if (f.musyta.Enabled) {
            kv::LevelWon(f.Model, f); // "You Won!"
            f.UpdateControls();
            g.clickOn(f.buttquit);
            g.clickOn(f.buttyes);
        } else {
            g.clickOn(f.panelq); // after "Game Over": level 1 again
        }
    }
    EXPECT_TRUE(g.app.closed()) << "the tenth level was never won";
    EXPECT_TRUE(g.host.messages.empty()) << g.host.messages.front();
    for (const auto &[name, bytes] : levels)
        EXPECT_TRUE(g.dir.read(name) == bytes) << name << " was written";
    EXPECT_EQ(filesBeside(), expected);
}
