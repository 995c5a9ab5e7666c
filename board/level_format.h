// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a level file must hold: line 0 a whole number, then 30 rows of at least 50 characters.
// The level start reads by these rules and the save writes only what they accept.
#include <cstddef>
#include <string>
#include <vector>

namespace kv {

// No level or saved game comes near this: the largest holds a few kilobytes. A larger file is
// refused before more than this is read.
inline constexpr size_t kMaxLevelFileBytes = 1024 * 1024;

// Line 0 as a number: an optional sign and decimal digits that fit 32 bits, nothing else.
// Throws std::runtime_error otherwise.
int ParseLevelNumber(const std::string &line);
// Throws std::runtime_error when the map has fewer than 30 rows or a row shorter than 50.
void CheckRows(const std::vector<std::string> &lines);
// Both checks, as a yes or no.
bool IsLevelText(const std::vector<std::string> &lines);

} // namespace kv
