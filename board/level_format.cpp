// What a level file must hold.
#include "board/level_format.h"

#include "board/board.h"

#include <charconv>
#include <stdexcept>

namespace kv {

// Line 0 must be a whole decimal number that fits 32 bits, with nothing else on the line
// (an optional sign is allowed; spaces or any other character are not).
int ParseLevelNumber(const std::string& line) {
    const char* b = line.data();
    const char* e = b + line.size();
    // from_chars takes a '-' but no '+'; skip one '+' ourselves, but never in front of a '-'.
    if (b != e && *b == '+') {
        ++b;
        if (b != e && *b == '-') throw std::runtime_error("not an integer: " + line);
    }
    int v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e) throw std::runtime_error("not an integer: " + line);
    return v;
}

// A map needs its 30 rows of at least 50 characters; a shorter file is rejected as a file
// error, so that no cell of the board is ever left without a map character.
void CheckRows(const TextLines& map) {
    if (map.Count() < kRows + 1) throw std::runtime_error("level file has fewer than 30 rows");
    for (int r = 1; r <= kRows; ++r)
        if (map.get(r).size() < static_cast<size_t>(kCols))
            throw std::runtime_error("row " + std::to_string(r) + " is shorter than 50 characters");
}

bool IsLevelText(const TextLines& map) {
    try {
        ParseLevelNumber(map.get(0));
        CheckRows(map);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

} // namespace kv
