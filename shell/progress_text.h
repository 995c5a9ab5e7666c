// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress file's text. Lines end with a line feed; every line is a keyword and decimal
// numbers, one space apart, in this order:
//
//   kelvarn progress 1        the format and its version
//   highest 4                 the highest level reached, 1 to 10
//   played 12                 levels played to their end
//   won 7                     levels won, at most as many as played
//   best 1 13400 5            for each level won, in rising order: the level, its best time
//   best 2 21900 9            in ms and its fewest shots
//   own level1.qwe 40100 12   for each own level won (levels/), by name in rising order: the
//                             file's name, its best time in ms and its fewest shots
//
// A name is letters, digits, '.', '-' and '_', ending in .qwe; at most kMaxOwnRecords own
// levels are kept (the first by name).
// Anything else (another order, a missing or extra line, a number out of range, a sign, a
// space too many) makes the file damaged.
#include "model/campaign.h"

#include <stdexcept>
#include <string>

namespace kv {

inline constexpr size_t kMaxProgressFileBytes = 4096;
// Each own line is at most 64 + 37 bytes: 36 of them stay well within the file's size.
inline constexpr size_t kMaxOwnRecords = 36;

std::string FormatProgress(const Progress &p);
// Throws std::runtime_error saying what is wrong, "line 3: ...".
Progress ParseProgress(const std::string &text);

} // namespace kv
