// SPDX-License-Identifier: GPL-3.0-or-later
// What a level file must hold.
#include "board/level_format.h"

#include "model/board.h"

#include <charconv>
#include <stdexcept>

namespace kv {

namespace {

// The reason for stderr: the line quoted, but never more than a screen line of it, and only
// its printable bytes as they are.
std::string NotANumber(const std::string &line) {
    std::string shown;
    for (unsigned char ch : line.substr(0, 20)) {
        if (ch >= 0x20 && ch < 0x7F) {
            shown += static_cast<char>(ch);
        } else {
            static const char hex[] = "0123456789abcdef";
            shown += std::string("\\x") + hex[ch >> 4] + hex[ch & 15];
        }
    }
    if (line.size() > 20)
        shown += "...";
    return "line 0 \"" + shown + "\" is not a level number";
}

} // namespace

// Line 0 must be a whole decimal number that fits 32 bits, with nothing else on the line
// (an optional sign is allowed; spaces or any other character are not).
int ParseLevelNumber(const std::string &line) {
    const char *b = line.data();
    const char *e = b + line.size();
    // from_chars takes a '-' but no '+'; skip one '+' ourselves, but never in front of a '-'.
    if (b != e && *b == '+') {
        ++b;
        if (b != e && *b == '-')
            throw std::runtime_error(NotANumber(line));
    }
    int v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e)
        throw std::runtime_error(NotANumber(line));
    return v;
}

// A map needs its 30 rows of at least 50 characters; a shorter file is rejected as a file
// error, so that no cell of the board is ever left without a map character.
void CheckRows(const std::vector<std::string> &lines) {
    const int count = static_cast<int>(lines.size());
    if (count < kRows + 1)
        throw std::runtime_error("only " + std::to_string(count > 0 ? count - 1 : 0) +
                                 " map rows, not 30");
    for (int r = 1; r <= kRows; ++r)
        if (lines[static_cast<size_t>(r)].size() < static_cast<size_t>(kCols))
            throw std::runtime_error("row " + std::to_string(r) + " has " +
                                     std::to_string(lines[static_cast<size_t>(r)].size()) +
                                     " characters");
}

bool IsLevelText(const std::vector<std::string> &lines) {
    try {
        ParseLevelNumber(lines.empty() ? std::string() : lines[0]);
        CheckRows(lines);
        return true;
    } catch (const std::runtime_error &) {
        return false;
    }
}

} // namespace kv
