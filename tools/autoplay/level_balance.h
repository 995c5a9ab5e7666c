// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game of a level's text by the person player, for the editor's balance line.
#include <cstdint>
#include <string>

namespace kv::autoplay {

// The level `text` (a level file's bytes) begun as a level of the campaign is and played by
// the person builder or clicker with `seed`: true when it is won.
bool PersonWins(const std::string &text, bool builder, uint64_t seed);

} // namespace kv::autoplay
