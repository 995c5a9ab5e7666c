// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the settings file, and any settings to write into it: parse, write, parse again.
// The values written are the values read back; the player's lines outside the keys that changed
// stay as they were and in their order; writing the same settings again changes nothing; an
// over-long line means nothing, whatever it holds; and every problem is short and printable.
//
// Input: byte 0 holds the four switches (bit 0 fullscreen, 1 integer scale, 2 mute, 3 pause on
// focus loss), byte 1 the volume (modulo 101); the rest is the file's text.
#include "app/settings.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, next - at));
        at = next;
    }
    return lines;
}

size_t withoutBreak(std::string_view line) {
    return line.size() - (line.ends_with('\n') ? 1 : 0);
}

bool isKeyOfTheGame(std::string_view line) {
    for (std::string_view key : {"fullscreen", "scale", "volume", "mute", "pause_on_focus_loss"})
        if (line.find(key) != std::string_view::npos)
            return true;
    return false;
}

void checkProblems(const std::vector<std::string> &problems) {
    for (const std::string &p : problems) {
        CHECK(p.size() < 400);
        for (char c : p)
            CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    kv::Settings wanted;
    wanted.display.fullscreen = data[0] & 1;
    wanted.display.scale = data[0] & 2 ? kv::ScaleMode::Integer : kv::ScaleMode::Fit;
    wanted.mute = data[0] & 4;
    wanted.pauseOnFocusLoss = data[0] & 8;
    wanted.volume = data[1] % 101;
    const std::string_view text(reinterpret_cast<const char *>(data + 2), size - 2);

    std::vector<std::string> problems;
    const kv::Settings read = kv::parseSettings(text, problems);
    checkProblems(problems);
    const bool isText = text.find('\0') == std::string_view::npos;

    // A line longer than the limit is refused whole: the same file with that line emptied
    // reads the same, with one problem less for each such line.
    const auto lines = linesOf(text);
    if (isText) {
        std::string blanked;
        size_t longLines = 0;
        for (std::string_view line : lines) {
            if (withoutBreak(line) > kv::kSettingsLineLimit) {
                ++longLines;
                blanked += line.substr(withoutBreak(line));
            } else {
                blanked += line;
            }
        }
        if (longLines > 0) {
            std::vector<std::string> fewer;
            CHECK(kv::parseSettings(blanked, fewer) == read);
            CHECK(fewer.size() + longLines == problems.size());
        }
    }

    std::string written;
    try {
        written = kv::updateSettingsText(text, wanted);
    } catch (const std::runtime_error &) {
        CHECK(!isText); // only a text that is no settings file is refused
        return 0;
    }
    CHECK(isText);

    // The values written are the ones read back (the file's window where the game knows none),
    // and writing them again changes nothing.
    const kv::Settings target = kv::settingsToWrite(wanted, read);
    std::vector<std::string> again;
    CHECK(kv::parseSettings(written, again) == target);
    checkProblems(again);
    CHECK(kv::updateSettingsText(written, wanted) == written);
    if (read == target)
        CHECK(written == text);

    // Every line of the player's that names none of the game's keys is kept, byte for byte and
    // in its order; a few lines are added at most (one for each key, and a line break).
    const auto out = linesOf(written);
    CHECK(out.size() <= lines.size() + 6);
    size_t j = 0;
    for (std::string_view line : lines) {
        if (isKeyOfTheGame(line))
            continue;
        // (A last line without a line break may have been given one.)
        auto kept = [&line](std::string_view o) {
            if (o == line)
                return true;
            return !line.ends_with('\n') && o.starts_with(line) &&
                   (o.substr(line.size()) == "\n" || o.substr(line.size()) == "\r\n");
        };
        while (j < out.size() && !kept(out[j]))
            ++j;
        CHECK(j < out.size());
        ++j;
    }
    return 0;
}
