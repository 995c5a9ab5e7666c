// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/autoplay/level_balance.h"

#include "board/level_format.h"
#include "headless/headless_game.h"
#include "shell/level_check.h"
#include "tools/autoplay/autoplayer.h"

#include <stdexcept>

namespace kv::autoplay {

// Takes the level number from the first line, then sets up a fresh headless game and plays it out;
// a number that fails to parse returns false before any game is built.
bool PersonWins(const std::string &text, bool builder, uint64_t seed) {
    const std::vector<std::string> lines = SplitLevelLines(text);
    int number = 1;
    try {
        // Empty text may give no lines, and lines[0] would then be out of bounds.
        number = ParseLevelNumber(lines.empty() ? std::string() : lines[0]);
    } catch (const std::runtime_error &) {
        return false;
    }
    HeadlessGame game(seed);
    game.setLevel(number, text);
    BeginLevel(game, number, LevelStart::Campaign, seed);
    PlayOptions options = PersonPace(builder ? Strategy::Builder : Strategy::Clicker);
    options.seed = seed;
    // Any outcome other than Won counts as false.
    return Play(game, options).outcome == Outcome::Won;
}

} // namespace kv::autoplay
