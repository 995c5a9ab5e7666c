// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as b1.qwe: the level starts (or reports its file error), then the rest of the input
// plays a few hundred mouse moves, clicks on the board, tool choices, commands, keys, clock
// steps and computer ticks, and after every one of them the game's invariants are checked: the
// whole board where the step may have redrawn it, and elsewhere that nothing changed.
//
// Input: byte 0 picks the sound library (a full one, none, or one that holds too few sounds);
// bytes 1-2 (little-endian) are the length of the level file that follows; the rest drives
// the play. scripts/fuzz.sh writes its seeds in this form.
#include "app/main_form.h"
#include "audio/sound_library.h"
#include "fuzz/fuzz_check.h"
#include "shell/save_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kv::TMainForm;

void writeFile(const std::string &name, const std::string &data) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f << data;
}

std::string readFile(const std::string &name) {
    std::ifstream f(name, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string soundLibrary(int count) {
    std::vector<kv::Sound> sounds(static_cast<size_t>(count));
    for (auto &s : sounds)
        s.samples.assign(64, 1000);
    const auto bytes = kv::encodeSoundLibrary(sounds);
    return std::string(bytes.begin(), bytes.end());
}

const std::string &fullLibrary() {
    static const std::string bytes = soundLibrary(17);
    return bytes;
}
const std::string &shortLibrary() {
    static const std::string bytes = soundLibrary(5);
    return bytes;
}

// The folder the game runs in, one per process; removed when the run ends normally and left
// behind after a crash, with the files the crashing input had. It lies in memory where the
// system offers a folder there: an input starts a dozen levels, each reading its file, and the
// level files are written anew whenever the input's level differs from the last one's, which
// on a disk cost several per cent of the run in opening, truncating and freeing blocks.
std::filesystem::path &workFolder() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path baseFolder() {
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    if (std::filesystem::is_directory(memory, ec) && access(memory.c_str(), W_OK) == 0)
        return memory;
    return std::filesystem::temp_directory_path();
}

bool setUp() {
    workFolder() = baseFolder() / ("kelvarn-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(workFolder());
    std::filesystem::current_path(workFolder());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(workFolder(), ec);
    });
    return true;
}

// The checks run after every step. fuzz/coverage.ignore keeps them out of the coverage
// instrumentation, which would otherwise spend most of the time on them; they stay cheap.
// The walks over the whole board are not sanitized either: they only read what the game
// wrote, and the game's own code keeps its checks.
#define UNSANITIZED __attribute__((no_sanitize("address", "undefined")))
struct CharSet {
    bool in[256] = {};
    explicit CharSet(std::string_view chars, bool withNul = false) {
        for (char ch : chars)
            in[static_cast<unsigned char>(ch)] = true;
        in[0] = withNul;
    }
    UNSANITIZED bool operator()(char ch) const { return in[static_cast<unsigned char>(ch)]; }
};
const CharSet isMapChar("XWPG123ABC");
const CharSet isCode("XWPG123ABC?H!");
const CharSet isShown("?!ICGLJFMDNEBA92KPkp", true);

// What a step may do to the map text.
enum class Step {
    Still,      // nothing may change: moves, tools, keys, the help, a refresh
    BoardClick, // the player builds on the left half and fires at the right, where hits leave 'X'
    Clock,      // the computer builds on the right half; on the left only its hits, leaving 'X'
    Command,    // a command or answer: a save cuts line 0 to two characters
};

// The map text after a step compared with the one before it.
UNSANITIZED void checkMapStep(const std::vector<std::string> &before,
                              const std::vector<std::string> &after, Step step) {
    CHECK(after.size() == before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const std::string &o = before[i];
        const std::string &n = after[i];
        if (step == Step::Still) {
            CHECK(n == o);
            continue;
        }
        if (n == o)
            continue;
        if (i == 0) {
            // Only a save (cut to two) or a computer's pass (every line it reads is cut to 51).
            CHECK((step == Step::Command && n == o.substr(0, 2)) ||
                  (step == Step::Clock && n == o.substr(0, 51)));
            continue;
        }
        if (i > static_cast<size_t>(kv::kRows)) {
            // Lines after row 30 carry nothing; a computer's pass reads some and cuts them.
            CHECK(step == Step::Clock && n == o.substr(0, 51));
            continue;
        }
        // A row: its 50 columns may change, what follows only by the cut to 51 characters.
        CHECK(step != Step::Command);
        const size_t cols = std::min(o.size(), size_t(kv::kCols));
        CHECK(n.size() == o.size() || n.size() == std::min(o.size(), size_t(51)));
        CHECK(n.size() >= cols);
        CHECK(n.compare(cols, std::string::npos, o, cols, n.size() - cols) == 0);
        for (size_t c = 0; c < cols; ++c) {
            if (n[c] == o[c])
                continue;
            CHECK(isMapChar(n[c]));
            const bool leftHalf = c < size_t(kv::kCols / 2);
            if (step == Step::BoardClick && !leftHalf)
                CHECK(n[c] == 'X');
            if (step == Step::Clock && leftHalf)
                CHECK(n[c] == 'X');
        }
    }
}

// What the start-up fixed for good: each cell's view and its place, and the pictures of the
// holders, the only pictures a tile may show (kept in a small hash set of plain arrays).
struct Fixed {
    kv::Image *views[kv::kCells];
    int left[kv::kCells], top[kv::kCells];
    const kv::Picture *shown[kv::kCells]; // each cell's picture at the last check, known good
    static constexpr unsigned kSlots = 512;
    const kv::Picture *pictures[kSlots] = {};
    UNSANITIZED static unsigned slot(const kv::Picture *p) {
        return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p) >> 4) % kSlots;
    }
    UNSANITIZED void addPicture(const kv::Picture *p) {
        unsigned i = slot(p);
        while (pictures[i] && pictures[i] != p)
            i = (i + 1) % kSlots;
        pictures[i] = p;
    }
    UNSANITIZED bool known(const kv::Picture *p) const {
        for (unsigned i = slot(p); pictures[i]; i = (i + 1) % kSlots)
            if (pictures[i] == p)
                return true;
        return false;
    }
};

UNSANITIZED void fixParts(TMainForm &f, Fixed &x) {
    for (int i = 0; i < kv::kCells; ++i) {
        x.views[i] = &f.Tile(i + 1);
        x.left[i] = x.views[i]->Left;
        x.top[i] = x.views[i]->Top;
        x.shown[i] = nullptr;
    }
    for (kv::Image *h : f.PictureHolders())
        if (h->Picture)
            x.addPicture(h->Picture.get());
}

// Every mark and picture on the board is one the rules know; and while the last refresh or
// level start ran to its end (`counted`), the counters, the gauges and the gold-house flag match
// a fresh count of the marks, made the way the refresh's counting pass makes it. One walk over
// the cells does both. A picture is looked up only when it is not the one the cell showed at
// the last check.
UNSANITIZED void checkBoard(TMainForm &f, Fixed &fixed, bool counted) {
    // Raw access: no instrumented templates here.
    const kv::TBoardCell *const cells = f.Model.board.cells().data();
    struct Marks {
        char Code, Shown;
    };
    static Marks b[kv::kCells];
    for (int i = 0; i < kv::kCells; ++i)
        b[i] = {static_cast<char>(cells[i].Code), static_cast<char>(cells[i].Shown)};
    int cannons1 = 0, cannons2 = 0, houses1 = 0, houses2 = 0;
    bool gold = false;
    for (int i = 0; i < kv::kCells; ++i) {
        const Marks &c = b[i];
        CHECK(isCode(c.Code));
        CHECK(isShown(c.Shown));
        const kv::Picture *p = fixed.views[i]->Picture.get();
        if (p != fixed.shown[i]) {
            CHECK(!p || fixed.known(p));
            fixed.shown[i] = p;
        }
        const bool block = i + 51 < kv::kCells;
        if (c.Code == 'G')
            gold = true;
        else if (c.Code == '3')
            ++houses1;
        else if (c.Code == 'C')
            ++houses2;
        else if (c.Shown == 'K' && block && b[i + 1].Code == '2' && b[i + 50].Code == '2' &&
                 b[i + 51].Code == '2')
            ++cannons1;
        else if (c.Shown == 'P' && block && b[i + 1].Code == 'B' && b[i + 50].Code == 'B' &&
                 b[i + 51].Code == 'B')
            ++cannons2;
    }
    if (!counted)
        return;
    CHECK(f.AntalKan1.Caption == std::to_string(cannons1));
    CHECK(f.AntalKan2.Caption == std::to_string(cannons2));
    CHECK(f.AntalHus1.Caption == std::to_string(houses1));
    CHECK(f.AntalHus2.Caption == std::to_string(houses2));
    CHECK(f.Model.computerGoldHouse == gold);
    CHECK(f.GaugeIndustry.Progress() ==
          (cannons1 > f.GaugeIndustry.MaxValue ? f.GaugeIndustry.MaxValue : cannons1));
    CHECK(f.GaugeHouse.Progress() ==
          (houses1 > f.GaugeHouse.MaxValue ? f.GaugeHouse.MaxValue : houses1));
}

// The board keeps its binding: each cell its tile, each tile its place. Nothing but the
// start-up sets them, so a fault here stays, and is caught at the end of the input.
UNSANITIZED void checkBinding(TMainForm &f, const Fixed &fixed) {
    for (int i = 0; i < kv::kCells; ++i) {
        CHECK(&f.Tile(i + 1) == fixed.views[i]);
        CHECK(fixed.views[i]->Left == fixed.left[i] && fixed.views[i]->Top == fixed.top[i]);
    }
}

kv::TextLines asLoaded(const std::string &bytes) {
    kv::TextLines t;
    t.setText(bytes);
    return t;
}

// The save makes its real calls; what it wrote and where it put it are kept, so that the
// checks need not read the file back after every step.
struct WatchedSteps final : kv::FileSteps {
    std::string name, data; // the last file put in place, and what it holds
    std::string writing;    // what has gone into the temporary file so far
    int writes = 0;
    int open(const char *path, int flags, mode_t mode) override {
        if (flags & O_CREAT)
            writing.clear();
        return kv::FileSteps::open(path, flags, mode);
    }
    ssize_t write(int fd, const void *bytes, size_t n) override {
        const ssize_t done = kv::FileSteps::write(fd, bytes, n);
        if (done > 0)
            writing.append(static_cast<const char *>(bytes), static_cast<size_t>(done));
        return done;
    }
    int rename(const char *from, const char *to) override {
        const int rc = kv::FileSteps::rename(from, to);
        if (rc == 0) {
            name = to;
            data = writing;
            ++writes;
        }
        return rc;
    }
};

// Writes a file only when it is to hold something new: most inputs share their sound library
// with the one before.
void keepFile(const char *name, const std::string &data, std::string &held, bool &present) {
    if (present && held == data)
        return;
    writeFile(name, data);
    held = data;
    present = true;
}
void dropFile(const char *name, bool &present) {
    if (present)
        std::filesystem::remove(name);
    present = false;
}

// What the level files accept, written from their description alone (docs/levels.md) and
// not from the game's reader: at most 1 MiB; lines end with CR LF, a lone CR or a lone LF, and
// the last may have none; at least 31 lines; line 0 an optional sign and decimal digits, with
// nothing else, that fit 32 bits; rows 1 to 30 of at least 50 characters. The level number
// when the file is accepted.
std::optional<long long> referenceLevel(const std::string &file) {
    if (file.size() > 1024 * 1024)
        return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    bool open = false; // a line has begun and not yet ended
    for (size_t i = 0; i < file.size(); ++i) {
        const char c = file[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line);
    if (lines.size() < 31)
        return std::nullopt;
    const std::string &first = lines[0];
    size_t at = first.size() > 0 && (first[0] == '+' || first[0] == '-') ? 1 : 0;
    if (at == first.size())
        return std::nullopt;
    long long value = 0;
    for (size_t i = at; i < first.size(); ++i) {
        if (first[i] < '0' || first[i] > '9')
            return std::nullopt;
        value = value * 10 + (first[i] - '0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (first[0] == '-')
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    for (size_t r = 1; r <= 30; ++r)
        if (lines[r].size() < 50)
            return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size < 3)
        return 0;
    const int soundMode = data[0] % 4; // 0, 1: the full library; 2: none; 3: too few sounds
    size_t levelLen = size_t(data[1]) | size_t(data[2]) << 8;
    levelLen = std::min(levelLen, size - 3);
    const std::string level(reinterpret_cast<const char *>(data + 3), levelLen);
    FuzzedDataProvider in(data + 3 + levelLen, size - 3 - levelLen);

    // b1.qwe and b2.qwe (a won level leads there) are the input; b0.qwe only what the game saves.
    static std::string heldLevel, heldLibrary;
    static bool levelPresent = false, libraryPresent = false;
    if (!levelPresent || heldLevel != level) {
        writeFile("b1.qwe", level);
        writeFile("b2.qwe", level);
        heldLevel = level;
        levelPresent = true;
    }
    std::filesystem::remove("b0.qwe");
    std::filesystem::remove(kv::AtomicFileWriter::TemporaryName("b0.qwe"));
    if (soundMode == 2)
        dropFile("sndfx.sdl", libraryPresent);
    else
        keepFile("sndfx.sdl", soundMode == 3 ? shortLibrary() : fullLibrary(), heldLibrary,
                 libraryPresent);
    const kv::TextLines levelAsRead = asLoaded(level);

    kv::HeadlessHost host;
    kv::Application app(host);
    TMainForm form(app);
    WatchedSteps saves;
    form.SaveFileSteps = &saves;
    form.FormCreate();
    form.Model.rng.seed(in.ConsumeIntegral<uint64_t>());
    app.resize(1024, 768);
    app.activate();
    static Fixed fixed; // large: kept out of the stack
    fixed = Fixed{};
    fixParts(form, fixed);

    int ax = 0, ay = 0;
    kv::absolutePosition(form.Panel1, ax, ay);
    bool countsValid = true; // false while a handler cut short by a failure left no refresh
    int savesSeen = 0;
    kv::TextLines savedAsRead; // b0.qwe as the level start reads it, once there is one
    std::vector<std::string> before = form.MemoBana.lines();
    // The handlers that redraw the board note that they ran: the board click (which the mouse
    // routing may or may not reach) and the two timers that refresh it.
    bool boardClicked = false, ticked = false;
    form.musyta.OnClick = [&boardClicked, game = form.musyta.OnClick] {
        boardClicked = true;
        game();
    };
    for (kv::Timer *t : {&form.Timerrita, &form.TimerDator})
        t->OnTimer = [&ticked, game = t->OnTimer] {
            ticked = true;
            game();
        };

    // One step of play. `refreshes`: the action ends with a board refresh when it runs to its end.
    auto step = [&](Step kind, bool refreshes, const auto &action) {
        const size_t messages = host.messages.size();
        const std::optional<int> shown = form.Model.levelShown;
        const std::string counters[] = {form.AntalKan1.Caption, form.AntalKan2.Caption,
                                        form.AntalHus1.Caption, form.AntalHus2.Caption};
        const int gauges[] = {form.GaugeIndustry.Progress(), form.GaugeHouse.Progress()};
        const bool gold = form.Model.computerGoldHouse;
        form.Model.levelShown.reset(); // only a level start that read its file sets it
        boardClicked = ticked = false;
        action();
        if (boardClicked) { // the mouse routing took the click to the board: the player's click
            kind = Step::BoardClick;
            refreshes = true;
        }
        const bool started = form.Model.levelShown.has_value();
        if (!started)
            form.Model.levelShown = shown;
        const bool failed = host.messages.size() != messages;

        // What the save was given is what the map text held, and only b0.qwe is ever written.
        if (saves.writes != savesSeen) {
            CHECK(saves.writes == savesSeen + 1);
            CHECK(saves.name == "b0.qwe");
            CHECK(saves.data == form.MemoBana.text());
            savesSeen = saves.writes;
            savedAsRead = asLoaded(saves.data);
        }

        const std::vector<std::string> &after = form.MemoBana.lines();
        const bool fileError =
            std::find(host.messages.begin() + static_cast<std::ptrdiff_t>(messages),
                      host.messages.end(),
                      "File error. Run setup-file again") != host.messages.end();
        const bool mapChanged = after != before;
        if (started || fileError) {
            // A level start: the map text is the file as read, or nothing when it could not be.
            CHECK(after.empty() || after == levelAsRead.lines() ||
                  (savesSeen > 0 && after == savedAsRead.lines()));
            if (!started) {
                CHECK(form.Model.level == 1);
                CHECK(!form.musyta.Enabled && !form.TimerDator.Enabled() &&
                      !form.Timerrita.Enabled());
            }
        } else if (mapChanged) {
            checkMapStep(before, after, kind);
        }
        if (mapChanged)
            before = after;

        // The board, the counters and the gauges change only where a refresh or a level start
        // ran; everywhere else they must stand as they were.
        const bool mayRedraw = started || fileError || refreshes || ticked || mapChanged;
        if (failed)
            countsValid = false;
        else if (refreshes || ticked || started)
            countsValid = true;
        if (mayRedraw) {
            checkBoard(form, fixed, countsValid);
        } else {
            CHECK(form.AntalKan1.Caption == counters[0] && form.AntalKan2.Caption == counters[1] &&
                  form.AntalHus1.Caption == counters[2] && form.AntalHus2.Caption == counters[3]);
            CHECK(form.GaugeIndustry.Progress() == gauges[0] &&
                  form.GaugeHouse.Progress() == gauges[1] && form.Model.computerGoldHouse == gold);
        }

        // A box holds the mouse and the keys until it is closed: the player closes it, as the
        // next thing they do (closing runs the window's activation, which may raise one more).
        for (int boxes = 0; app.messageOpen(); ++boxes) {
            CHECK(boxes < 8);
            app.keyDown(kv::kKeyReturn);
        }
    };

    // A click goes where the mouse routing sends it: on the board's input surface it is the
    // player's click, anywhere else a command, a tool or nothing. The board's own handler says
    // which, so that the routing is not walked twice.
    auto clickAt = [&](int x, int y, Step elsewhere) {
        step(elsewhere, false, [&] { app.click(x, y); });
    };
    auto clickCentre = [&](const kv::Control &c, Step elsewhere) {
        int cx = 0, cy = 0;
        kv::absolutePosition(c, cx, cy);
        clickAt(cx + c.Width / 2, cy + c.Height / 2, elsewhere);
    };

    // The level starts exactly when its description says the file is a level, as that level.
    const size_t messagesBefore = host.messages.size();
    step(Step::Command, false, [&] { app.dispatch([&] { form.StartLevel(1); }); });
    const bool refused =
        std::find(host.messages.begin() + static_cast<std::ptrdiff_t>(messagesBefore),
                  host.messages.end(), "File error. Run setup-file again") != host.messages.end();
    const std::optional<long long> expected = referenceLevel(level);
    CHECK(refused == !expected.has_value());
    if (expected)
        CHECK(form.Model.level == *expected);

    kv::Image *const tools[] = {&form.buttwall, &form.buttindustry, &form.butthouse,
                                &form.buttground};
    kv::Image *const commands[] = {&form.buttnew,  &form.buttload,   &form.buttsave,
                                   &form.buttquit, &form.buttyes,    &form.buttno,
                                   &form.panelq,   &form.Imagefrage, &form.Imagehelp};

    for (int n = 0; n < 300 && in.remaining_bytes() > 0 && !app.closed(); ++n) {
        switch (in.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
        case 1:
        case 2: { // over the board and a little beyond it
            const int x = ax + in.ConsumeIntegralInRange<int>(-20, 770);
            const int y = ay + in.ConsumeIntegralInRange<int>(-20, 380);
            step(Step::Still, false, [&] { app.mouseMove(x, y); });
            if (in.ConsumeBool())
                clickAt(x, y, Step::Command);
            break;
        }
        case 3:
            clickCentre(*tools[in.ConsumeIntegralInRange<size_t>(0, std::size(tools) - 1)],
                        Step::Still);
            break;
        case 4:
            clickCentre(*commands[in.ConsumeIntegralInRange<size_t>(0, std::size(commands) - 1)],
                        Step::Command);
            break;
        case 5: {
            const int ms = in.ConsumeIntegralInRange<int>(0, 3000);
            step(Step::Clock, false, [&] { kv::advanceClock(app, host, ms); });
            break;
        }
        case 6: // the computer's tick at once, as its timer would fire it
            if (form.TimerDator.Enabled())
                step(Step::Clock, true, [&] { app.dispatch([&] { form.TimerDatorTimer(); }); });
            break;
        case 7:
            // As the refresh timer runs it: through dispatch, so that a failure ends the handler
            // and is shown, as it is in the game.
            step(Step::Still, true, [&] { app.dispatch([&] { form.RefreshBoard(); }); });
            break;
        case 8: { // a key: Escape closes the game, any other does nothing
            const int key = in.ConsumeIntegralInRange<int>(0, 300);
            step(Step::Still, false, [&] { app.keyDown(key); });
            break;
        }
        default: // a new game or the saved one, clicked through as a player would
            clickCentre(in.ConsumeBool() ? form.buttnew : form.buttload, Step::Command);
            clickCentre(form.buttyes, Step::Command);
            break;
        }
    }

    // Nothing was written but the saved game, and that whole, as the save was given it: no
    // temporary file is left, and the level files are byte for byte as they were.
    checkBinding(form, fixed);
    CHECK(readFile("b1.qwe") == level && readFile("b2.qwe") == level);
    CHECK(!std::filesystem::exists(kv::AtomicFileWriter::TemporaryName("b0.qwe")));
    CHECK(std::filesystem::exists("b0.qwe") == (savesSeen > 0));
    if (savesSeen > 0)
        CHECK(readFile("b0.qwe") == saves.data);
    return 0;
}
