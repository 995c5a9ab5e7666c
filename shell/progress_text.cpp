// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/progress_text.h"

#include "model/constants.h"
#include "shell/level_editor.h"

#include <sstream>
#include <vector>

namespace kv {

namespace {

// Turns the progress record into strict line-based text and back. The parser splits the text into
// lines, takes the header and three counts from fixed places, then reads the "best" lines and
// after them the "own" lines. Each line goes through Words and Number, which throw through Damaged
// at the first departure from the format, so a caller gets a complete record or an exception.
// Writer and parser share the rules for names and the limit on own levels, and must change
// together.
constexpr const char *kHeader = "kelvarn progress 1";
constexpr int64_t kMaxTimeMs = 100LL * 24 * 3600 * 1000; // a hundred days
// Small enough that a count fits an int, which the casts in ParseProgress rely on.
constexpr int64_t kMaxCount = 1000000000;

// Takes the index in the list of lines, counted from 0, and reports it counted from 1.
[[noreturn]] void Damaged(size_t line, const std::string &why) {
    throw std::runtime_error("line " + std::to_string(line + 1) + ": " + why);
}

// A decimal number of at most 15 digits, no sign, no leading zero, within [lo, hi].
int64_t Number(const std::string &word, int64_t lo, int64_t hi, size_t line) {
    // Fifteen digits cannot overflow the 64-bit sum below. "0" passes, "007" does not.
    if (word.empty() || word.size() > 15 || (word.size() > 1 && word[0] == '0'))
        Damaged(line, "\"" + word + "\" is not a number");
    int64_t v = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9')
            Damaged(line, "\"" + word + "\" is not a number");
        v = v * 10 + (ch - '0');
    }
    if (v < lo || v > hi)
        Damaged(line, std::to_string(v) + " is out of range");
    return v;
}

// Splits at every single space and refuses empty words, so a leading, trailing or doubled space,
// or an empty line, is damage.
std::vector<std::string> Words(const std::string &line, size_t at) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t sp = line.find(' ', start);
        out.push_back(line.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
        if (out.back().empty())
            Damaged(at, "a space too many");
        if (sp == std::string::npos)
            return out;
        start = sp + 1;
    }
}

} // namespace

std::string FormatProgress(const Progress &p) {
    std::ostringstream out;
    out << kHeader << "\nhighest " << p.highestLevel << "\nplayed " << p.gamesPlayed << "\nwon "
        << p.gamesWon << "\n";
    // Nothing is sorted here: the levels must come out of the container in rising order, or
    // ParseProgress refuses the file.
    for (const auto &[level, b] : p.best)
        out << "best " << level << ' ' << b.timeMs << ' ' << b.shots << "\n";
    size_t own = 0;
    // The count rises only for names that pass, so a name that cannot be kept takes no place from
    // the others.
    for (const auto &[name, b] : p.ownBest)
        if (IsOwnLevelName(name) && own++ < kMaxOwnRecords)
            out << "own " << name << ' ' << b.timeMs << ' ' << b.shots << "\n";
    return out.str();
}

Progress ParseProgress(const std::string &text) {
    // The closing line feed also guarantees that the search in the loop below always finds one.
    if (text.empty() || text.back() != '\n')
        throw std::runtime_error("the last line does not end with a line feed");
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    if (lines.size() < 4)
        throw std::runtime_error("the file is cut short");
    if (lines[0] != kHeader)
        Damaged(0, "not a progress file of this game");
    Progress p;
    const char *const keys[] = {"highest", "played", "won"};
    const int64_t highs[] = {rules::kLastLevel, kMaxCount, kMaxCount};
    int64_t values[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        const auto w = Words(lines[i + 1], i + 1);
        if (w.size() != 2 || w[0] != keys[i])
            Damaged(i + 1, std::string("expected \"") + keys[i] + " N\"");
        // The highest level starts at 1, the two counts at 0.
        values[i] = Number(w[1], i == 0 ? 1 : 0, highs[i], i + 1);
    }
    p.highestLevel = static_cast<int>(values[0]);
    p.gamesPlayed = static_cast<int>(values[1]);
    p.gamesWon = static_cast<int>(values[2]);
    if (p.gamesWon > p.gamesPlayed)
        Damaged(3, "more levels won than played");
    // Zero lies below the first level, and since each level must exceed the last, a repeated one
    // is refused too.
    int last = 0;
    size_t i = 4;
    // Stops at the first own level; a "best" line after that point fails in the second loop.
    for (; i < lines.size() && lines[i].rfind("own ", 0) != 0; ++i) {
        const auto w = Words(lines[i], i);
        if (w.size() != 4 || w[0] != "best")
            Damaged(i, "expected \"best LEVEL MS SHOTS\"");
        const int level = static_cast<int>(Number(w[1], 1, rules::kLastLevel, i));
        if (level <= last)
            Damaged(i, "levels out of order");
        last = level;
        p.best[level] = {Number(w[2], 0, kMaxTimeMs, i),
                         static_cast<int>(Number(w[3], 0, kMaxCount, i))};
    }
    // Each level with a best needs at least one win: three "best" lines with "won 2" cannot be
    // true.
    if (static_cast<int>(p.best.size()) > p.gamesWon)
        Damaged(lines.size() - 1, "more levels with a best than levels won");
    // An empty string sorts before any valid name, so the first own level passes the order test.
    std::string lastName;
    for (; i < lines.size(); ++i) {
        const auto w = Words(lines[i], i);
        if (w.size() != 4 || w[0] != "own")
            Damaged(i, "expected \"own NAME MS SHOTS\"");
        if (!IsOwnLevelName(w[1]))
            Damaged(i, "\"" + w[1] + "\" is not a level's name");
        if (w[1] <= lastName)
            Damaged(i, "own levels out of order");
        // Tested before the insertion, so the 36th own level is taken and the 37th refused.
        if (p.ownBest.size() == kMaxOwnRecords)
            Damaged(i, "more than " + std::to_string(kMaxOwnRecords) + " own levels");
        lastName = w[1];
        p.ownBest[w[1]] = {Number(w[2], 0, kMaxTimeMs, i),
                           static_cast<int>(Number(w[3], 0, kMaxCount, i))};
    }
    return p;
}

} // namespace kv
