// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

#include "platform/file_read.h"
#include "shell/save_file.h"

#include <ini.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>

namespace kv {

namespace {

// Turns settings text into a Settings value and back, and moves that text to and from disk.
// Loading reads the whole file into memory and feeds it to the INI parser through readLine; the
// parser's callback passes each key to apply, and a Reading carries the settings, the problem list
// and the line count between the two. Problems in the text are collected as messages, so reading
// goes on past a bad line, while a failed save throws. The keys and words formatSettings writes
// must stay in step with those apply accepts.
bool parseBool(std::string_view v, bool &out) {
    for (std::string_view t : {"true", "yes", "on", "1"})
        if (v == t)
            return out = true, true;
    for (std::string_view f : {"false", "no", "off", "0"})
        if (v == f)
            return out = false, true;
    return false;
}

// A key of the top of the file (before any section) and the line it stands on.
struct KeyAt {
    int line;
    std::string key;
};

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
    std::vector<KeyAt> *keys = nullptr;
    int line = 0; // counted by the reader, since the parser does not hand it to the handler
};

std::string shown(std::string_view v) {
    return v.empty() ? "(nothing)" : printable(v, 60);
}

// One key of the file. A key the game does not know, or a value it cannot use, is reported and
// leaves that setting as it was.
void apply(Reading &r, std::string_view section, std::string_view key, std::string_view value) {
    auto bad = [&](const char *expected) {
        r.problems->push_back(printable(key, 60) + " = " + shown(value) + " is not " + expected);
    };
    if (!section.empty()) {
        r.problems->push_back("[" + printable(section, 60) + "] " + printable(key, 60) +
                              " is not a setting");
        return;
    }
    if (r.keys)
        r.keys->push_back({r.line, std::string(key)});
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
        r.problems->push_back(printable(key, 60) + " is not a setting");
    }
}

struct Source {
    // A view of what the parser has not had yet; the text behind it must outlive the parse.
    std::string_view rest;
    Reading *reading;
};

// Hands the parser one whole line at a time, so that the line number is known when a key
// arrives. A line longer than kSettingsLineLimit (or than the parser's buffer) is refused whole
// and the parser gets an empty line in its place: a piece of it is never read as a line.
char *readLine(char *buf, int size, void *stream) {
    auto *src = static_cast<Source *>(stream);
    if (src->rest.empty() || size < 3)
        return nullptr;
    Reading &r = *src->reading;
    const size_t end = src->rest.find('\n');
    std::string_view line = src->rest.substr(0, end);
    src->rest.remove_prefix(end == std::string_view::npos ? src->rest.size() : end + 1);
    ++r.line;
    const size_t room = std::min(kSettingsLineLimit, static_cast<size_t>(size - 2));
    if (line.size() > room) {
        r.problems->push_back("line " + std::to_string(r.line) + ": longer than " +
                              std::to_string(room) + " bytes");
        line = {};
    }
    line.copy(buf, line.size());
    buf[line.size()] = '\n';
    buf[line.size() + 1] = '\0';
    return buf;
}

Settings parseText(std::string_view text, std::vector<std::string> &problems,
                   std::vector<KeyAt> *keys) {
    Reading r{{}, &problems, keys};
    // A NUL would end each line early inside the parser; such a file is not a settings file.
    if (text.find('\0') != std::string_view::npos) {
        problems.push_back("it is not a text file");
        return r.settings;
    }
    // Each line stands alone: an indented line is a key of its own, never the value of the key
    // above continued (none of the settings takes more than a word).
    ini_allow_multiline = false;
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

const char *boolText(bool v) {
    return v ? "true" : "false";
}

// Each key with the value these settings give it, as the file writes it.
// Every key with its value; the window's keys are empty (and not written) until the window has
// been left once, its place until the desktop has told one.
std::array<std::pair<const char *, std::string>, 9> keyValues(const Settings &s) {
    const bool sized = s.window.width > 0 && s.window.height > 0;
    const bool placed = sized && s.window.placed;
    auto number = [](bool known, int v) { return known ? std::to_string(v) : std::string(); };
    return {{{"fullscreen", boolText(s.display.fullscreen)},
             {"scale", s.display.scale == ScaleMode::Integer ? "integer" : "fit"},
             {"volume", std::to_string(s.volume)},
             {"mute", boolText(s.mute)},
             {"pause_on_focus_loss", boolText(s.pauseOnFocusLoss)},
             {"window_width", number(sized, s.window.width)},
             {"window_height", number(sized, s.window.height)},
             {"window_x", number(placed, s.window.x)},
             {"window_y", number(placed, s.window.y)}}};
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// A line `key = old ; comment` with its value replaced, keeping everything around it. A line
// that does not name the key before its delimiter is left alone.
bool replaceValue(std::string &line, std::string_view key, const std::string &value) {
    const size_t delim = line.find_first_of("=:");
    if (delim == std::string::npos)
        return false;
    std::string_view name(line.data(), delim);
    while (!name.empty() && isBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back()))
        name.remove_suffix(1);
    if (name != key)
        return false;
    size_t from = delim + 1;
    while (from < line.size() && (line[from] == ' ' || line[from] == '\t'))
        ++from;
    // The value ends at an inline comment (a ';' after a space) or at the line's end, less the
    // spaces before either.
    size_t to = from;
    while (to < line.size() && !(line[to] == ';' && to > 0 && isBlank(line[to - 1])))
        ++to;
    while (to > from && isBlank(line[to - 1]))
        --to;
    const bool space = from == delim + 1 && to == from; // `key =` alone: `key = value`
    line.replace(from, to - from, (space ? " " : "") + value);
    return true;
}

// Whether the parser reads this line as the start of a section: a '[' first on the line (after
// spaces) and a ']' before any comment, with a name between them.
bool opensSection(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    if (at == line.size() || line[at] != '[')
        return false;
    for (size_t i = at + 1; i < line.size(); ++i) {
        if (line[i] == ']')
            return i > at + 1; // "[]" names no section: what follows reads as the top's keys
        if (line[i] == ';' && isBlank(line[i - 1]))
            return false;
    }
    return false;
}

} // namespace

Settings parseSettings(std::string_view text, std::vector<std::string> &problems) {
    return parseText(text, problems, nullptr);
}

std::string formatSettings(const Settings &s) {
    const auto kv = keyValues(s);
    std::string t;
    t += "# Kelvarn's settings. When a key changes a setting, the game rewrites only its line.\n";
    t += "# fullscreen: true or false (F11 or Alt+Enter switch)\n";
    t += "fullscreen = " + kv[0].second + "\n";
    t += "# scale: fit (fill the screen) or integer (whole factors only)\n";
    t += "scale = " + kv[1].second + "\n";
    t += "# volume: 0 to 100\n";
    t += "volume = " + kv[2].second + "\n";
    t += "# mute: true or false (M switches)\n";
    t += "mute = " + kv[3].second + "\n";
    t +=
        "# pause_on_focus_loss: pause a level when the window is minimised or loses the keyboard\n";
    t += "pause_on_focus_loss = " + kv[4].second + "\n";
    if (!kv[5].second.empty()) {
        t += "# the window as it was last left: its size, and its place where the desktop tells\n";
        for (size_t k = 5; k < kv.size(); ++k)
            if (!kv[k].second.empty())
                t += std::string(kv[k].first) + " = " + kv[k].second + "\n";
    }
    return t;
}

Settings settingsToWrite(const Settings &s, const Settings &inFile) {
    Settings out = s;
    if (s.window.width <= 0 || s.window.height <= 0) {
        out.window = inFile.window;
    } else if (!s.window.placed) {
        out.window.placed = inFile.window.placed;
        out.window.x = inFile.window.x;
        out.window.y = inFile.window.y;
    }
    return out;
}

std::string updateSettingsText(std::string_view text, const Settings &s) {
    std::vector<std::string> problems;
    std::vector<KeyAt> keys;
    if (text.find('\0') != std::string_view::npos)
        throw std::runtime_error("it is not a text file");
    const Settings before = parseText(text, problems, &keys);
    const Settings target = settingsToWrite(s, before);
    const auto wanted = keyValues(target);
    const auto had = keyValues(before);

    // The text in lines, each with its line break (the last one may have none).
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.emplace_back(text.substr(at, next - at));
        at = next;
    }
    const std::string lineEnd =
        !lines.empty() && lines[0].size() >= 2 && lines[0].ends_with("\r\n") ? "\r\n" : "\n";

    std::vector<std::string> missing;
    for (size_t k = 0; k < wanted.size(); ++k) {
        // A window key the game has nothing for stays as the player left it.
        if (wanted[k].second == had[k].second || wanted[k].second.empty())
            continue;
        bool replaced = false;
        for (const KeyAt &at : keys) {
            if (at.key != wanted[k].first)
                continue;
            std::string &line = lines[static_cast<size_t>(at.line - 1)];
            const size_t body = line.size() - (line.ends_with('\n') ? 1 : 0);
            std::string head = line.substr(0, body);
            if (replaceValue(head, wanted[k].first, wanted[k].second)) {
                line = head + line.substr(body);
                replaced = true;
            }
        }
        if (!replaced)
            missing.push_back(std::string(wanted[k].first) + " = " + wanted[k].second + lineEnd);
    }

    // Keys the text lacks go at the end of its top part, where a key is a setting: before the
    // first line that opens a section, as the parser sees one.
    size_t insertAt = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (opensSection(lines[i])) {
            insertAt = i;
            break;
        }
    auto joined = [&](const std::vector<std::string> &added) {
        std::string out;
        for (size_t i = 0; i <= lines.size(); ++i) {
            if (i == insertAt && !added.empty()) {
                if (!out.empty() && out.back() != '\n')
                    out += lineEnd;
                for (const std::string &a : added)
                    out += a;
            }
            if (i < lines.size())
                out += lines[i];
        }
        return out;
    };
    std::string out = joined(missing);

    // A line the parser reads otherwise than it looks may still keep a value from holding: then
    // that key is added once more, after all the others, where it wins.
    std::vector<std::string> again;
    if (!(parseText(out, again, nullptr) == target)) {
        const auto got = keyValues(parseText(out, again, nullptr));
        for (size_t k = 0; k < wanted.size(); ++k)
            if (got[k].second != wanted[k].second)
                missing.push_back(std::string(wanted[k].first) + " = " + wanted[k].second +
                                  lineEnd);
        out = joined(missing);
        again.clear();
        if (!(parseText(out, again, nullptr) == target))
            throw std::runtime_error("its lines could not be updated");
    }
    return out;
}

LoadedSettings loadSettings(const std::filesystem::path &file) {
    LoadedSettings out;
    const std::string name = printable(file.string());
    auto fail = [&](const std::string &why) {
        out = LoadedSettings{};
        out.problem = name + ": " + printable(why) + "; using the default settings";
        return out;
    };
    try {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 && errno == ENOENT)
            return out;
        std::string text;
        try {
            text = ReadRegularFile(file.string(), kSettingsFileLimit, "");
        } catch (const FileError &e) {
            return fail(e.reason());
        }
        std::vector<std::string> problems;
        out.settings = parseSettings(text, problems);
        if (!problems.empty()) {
            std::string joined;
            const size_t shownCount = std::min(problems.size(), kSettingsProblemsShown);
            for (size_t i = 0; i < shownCount; ++i)
                joined += (i ? "; " : "") + printable(problems[i], 120);
            if (problems.size() > shownCount) {
                char more[48];
                std::snprintf(more, sizeof more, "; and %zu more", problems.size() - shownCount);
                joined += more;
            }
            out.problem = name + ": " + joined + "; those settings keep their defaults";
        }
    } catch (const std::exception &e) {
        // Nothing of the file may stop the game, not even running out of memory reading it.
        return fail(e.what());
    }
    return out;
}

void saveSettings(const std::filesystem::path &file, const Settings &s) {
    const std::string name = printable(file.string());
    auto fail = [&](const std::string &why) {
        throw std::runtime_error(name + ": " + printable(why));
    };
    // What is there now, read again: the player may have edited it since the start.
    std::string text;
    bool exists = true;
    try {
        text = ReadRegularFile(file.string(), kSettingsFileLimit, "");
    } catch (const FileError &e) {
        struct stat st {};
        exists = ::lstat(file.c_str(), &st) == 0 || errno != ENOENT;
        if (exists)
            fail(e.reason() + "; the file is left as it is");
    }
    std::string updated;
    try {
        updated = exists ? updateSettingsText(text, s) : formatSettings(s);
    } catch (const std::runtime_error &e) {
        fail(std::string(e.what()) + "; the file is left as it is");
    }
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        throw std::runtime_error("Cannot make the folder " +
                                 printable(file.parent_path().string()) + ": " + ec.message());
    try {
        AtomicFileWriter().write(file.string(), updated);
    } catch (const std::exception &e) {
        throw std::runtime_error(printable(e.what()));
    }
}

// Either argument may be null, as getenv gives for an unset variable. With "conf" and "/home/u"
// the first is passed over and the result is /home/u/.config/kelvarn/kelvarn.ini.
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

std::string printable(std::string_view text, size_t limit) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    auto escaped = [&](unsigned char c) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    size_t i = 0;
    while (i < text.size()) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                escaped(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence, or each byte of what is not one, escaped.
        const size_t n = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        bool whole = n > 0 && i + n <= text.size();
        uint32_t cp = n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
        for (size_t k = 1; whole && k < n; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            whole = (b & 0xc0) == 0x80;
            cp = cp << 6 | (b & 0x3f);
        }
        // Overlong forms, surrogates, beyond U+10FFFF and the C1 controls are escaped too.
        if (whole && ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
                      (cp >= 0xd800 && cp < 0xe000) || cp < 0xa0))
            whole = false;
        if (whole) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            escaped(c);
            ++i;
        }
    }
    return out;
}

} // namespace kv
