// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

#include "shell/save_file.h"

#include <ini.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kv {

namespace {

bool parseBool(std::string_view v, bool &out) {
    for (std::string_view t : {"true", "yes", "on", "1"})
        if (v == t)
            return out = true, true;
    for (std::string_view f : {"false", "no", "off", "0"})
        if (v == f)
            return out = false, true;
    return false;
}

// The window's sides and place, as X11 and SDL keep them.
constexpr int kMinWindowSide = 200, kMaxWindowCoordinate = 32767;

bool parseInt(std::string_view v, int lo, int hi, int &out) {
    int n = 0;
    const char *end = v.data() + v.size();
    const auto [p, ec] = std::from_chars(v.data(), end, n);
    if (ec != std::errc() || p != end || n < lo || n > hi)
        return false;
    out = n;
    return true;
}

struct Reading {
    Settings settings;
    std::vector<std::string> *problems;
    int line = 0; // counted by the reader, since the parser does not hand it to the handler
    bool atLineStart = true;
};

std::string shown(std::string_view v) {
    return v.empty() ? "(nothing)" : std::string(v);
}

// One key of the file. A key the game does not know, or a value it cannot use, is reported and
// leaves that setting as it was.
void apply(Reading &r, std::string_view section, std::string_view key, std::string_view value) {
    auto bad = [&](const char *expected) {
        r.problems->push_back(std::string(key) + " = " + shown(value) + " is not " + expected);
    };
    if (!section.empty()) {
        r.problems->push_back("[" + std::string(section) + "] " + std::string(key) +
                              " is not a setting");
        return;
    }
    Settings &s = r.settings;
    if (key == "fullscreen") {
        if (!parseBool(value, s.display.fullscreen))
            bad("true or false");
    } else if (key == "scale") {
        if (value == "fit")
            s.display.scale = ScaleMode::Fit;
        else if (value == "integer")
            s.display.scale = ScaleMode::Integer;
        else
            bad("fit or integer");
    } else if (key == "volume") {
        int v = -1;
        const char *end = value.data() + value.size();
        const auto [p, ec] = std::from_chars(value.data(), end, v);
        if (ec != std::errc() || p != end || v < 0 || v > 100)
            bad("a number from 0 to 100");
        else
            s.volume = v;
    } else if (key == "mute") {
        if (!parseBool(value, s.mute))
            bad("true or false");
    } else if (key == "pause_on_focus_loss") {
        if (!parseBool(value, s.pauseOnFocusLoss))
            bad("true or false");
    } else if (key == "window_width" || key == "window_height") {
        int v = 0;
        if (!parseInt(value, kMinWindowSide, kMaxWindowCoordinate, v))
            bad("a number from 200 to 32767");
        else
            (key == "window_width" ? s.window.width : s.window.height) = v;
    } else if (key == "window_x" || key == "window_y") {
        int v = 0;
        if (!parseInt(value, -kMaxWindowCoordinate, kMaxWindowCoordinate, v)) {
            bad("a number from -32767 to 32767");
        } else {
            (key == "window_x" ? s.window.x : s.window.y) = v;
            s.window.placed = true;
        }
    } else {
        r.problems->push_back(std::string(key) + " is not a setting");
    }
}

struct Source {
    std::string_view rest;
    Reading *reading;
};

// Hands the parser one line at a time, so that the line number is known when a key arrives.
char *readLine(char *buf, int size, void *stream) {
    auto *src = static_cast<Source *>(stream);
    if (src->rest.empty() || size < 2)
        return nullptr;
    const size_t room = static_cast<size_t>(size - 1);
    size_t n = src->rest.find('\n');
    n = n == std::string_view::npos ? src->rest.size() : n + 1;
    if (n > room)
        n = room; // a longer line comes in pieces; the parser reports the piece
    src->rest.copy(buf, n);
    buf[n] = '\0';
    src->rest.remove_prefix(n);
    Reading &r = *src->reading;
    if (r.atLineStart)
        ++r.line;
    r.atLineStart = buf[n - 1] == '\n';
    return buf;
}

} // namespace

Settings parseSettings(std::string_view text, std::vector<std::string> &problems) {
    Reading r{{}, &problems};
    // A NUL would end each line early inside the parser; such a file is not a settings file.
    if (text.find('\0') != std::string_view::npos) {
        problems.push_back("it is not a text file");
        return r.settings;
    }
    Source src{text, &r};
    const int firstError = ini_parse_stream(
        &readLine, &src,
        [](void *user, const char *section, const char *name, const char *value) -> int {
            auto *rd = static_cast<Reading *>(user);
            const size_t at = rd->problems->size();
            apply(*rd, section, name, value);
            if (rd->problems->size() > at)
                rd->problems->back() =
                    "line " + std::to_string(rd->line) + ": " + rd->problems->back();
            return 1;
        },
        &r);
    // The parser names only the first line it could not read at all.
    if (firstError > 0)
        problems.push_back("line " + std::to_string(firstError) + ": not key = value");
    return r.settings;
}

std::string formatSettings(const Settings &s) {
    auto b = [](bool v) { return v ? "true" : "false"; };
    std::string t;
    t += "# Kelvarn's settings. The game rewrites this file when a setting changes from the "
         "keyboard.\n";
    t += "# fullscreen: true or false (F11 or Alt+Enter switch)\n";
    t += "fullscreen = " + std::string(b(s.display.fullscreen)) + "\n";
    t += "# scale: fit (fill the screen) or integer (whole factors only)\n";
    t += "scale = " + std::string(s.display.scale == ScaleMode::Integer ? "integer" : "fit") + "\n";
    t += "# volume: 0 to 100\n";
    t += "volume = " + std::to_string(s.volume) + "\n";
    t += "# mute: true or false (M switches)\n";
    t += "mute = " + std::string(b(s.mute)) + "\n";
    t +=
        "# pause_on_focus_loss: pause a level when the window is minimised or loses the keyboard\n";
    t += "pause_on_focus_loss = " + std::string(b(s.pauseOnFocusLoss)) + "\n";
    if (s.window.width > 0 && s.window.height > 0) {
        t += "# the window as it was last left: its size, and its place where the desktop tells\n";
        t += "window_width = " + std::to_string(s.window.width) + "\n";
        t += "window_height = " + std::to_string(s.window.height) + "\n";
        if (s.window.placed) {
            t += "window_x = " + std::to_string(s.window.x) + "\n";
            t += "window_y = " + std::to_string(s.window.y) + "\n";
        }
    }
    return t;
}

LoadedSettings loadSettings(const std::filesystem::path &file) {
    LoadedSettings out;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return out;
    auto fail = [&](const std::string &why) {
        out.problem = file.string() + ": " + why + "; using the default settings";
        return out;
    };
    if (ec)
        return fail(ec.message());
    if (status.type() != std::filesystem::file_type::regular)
        return fail("not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fail("cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return fail("cannot be read");
    std::vector<std::string> problems;
    out.settings = parseSettings(text, problems);
    if (!problems.empty()) {
        std::string joined;
        for (const std::string &p : problems)
            joined += (joined.empty() ? "" : "; ") + p;
        out.problem = file.string() + ": " + joined + "; those settings keep their defaults";
    }
    return out;
}

void saveSettings(const std::filesystem::path &file, const Settings &s) {
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        throw std::runtime_error("Cannot make the folder " + file.parent_path().string() + ": " +
                                 ec.message());
    AtomicFileWriter().write(file.string(), formatSettings(s));
}

std::filesystem::path settingsFile(const char *xdgConfigHome, const char *home) {
    std::filesystem::path base;
    // Relative base folders are invalid and ignored, as the XDG base directory rules say.
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        base = xdgConfigHome;
    else if (home && home[0] == '/')
        base = std::filesystem::path(home) / ".config";
    else
        return {};
    return base / "kelvarn" / "kelvarn.ini";
}

} // namespace kv
