// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress file beside the saved game: read once at start-up, written whole (never a cut
// file) whenever a level ends. A file that cannot be used is set aside under a name of its own,
// never overwritten, and the game goes on with fresh progress.
#include "model/campaign.h"
#include "shell/save_file.h"

#include <functional>
#include <string>

namespace kv {

// Says one problem with a file: the file's name and why.
using FileReport = std::function<void(const std::string &file, const std::string &reason)>;

// The progress the file holds; fresh progress when there is none. A damaged or hostile file
// (not a regular file, too large, not in the format) is renamed to `name`.damaged (or
// .damaged-2, -3, ...: an earlier one is kept), and that is reported.
Progress LoadProgressFile(const std::string &name, const FileReport &report);

// Writes the progress through the atomic writer; a failure is reported and returns false.
bool SaveProgressFile(const std::string &name, const Progress &p, FileSteps &steps,
                      const FileReport &report);

// Where a damaged file named `name` is set aside: the first of name.damaged, name.damaged-2, ...
// that does not exist.
std::string SetAsideName(const std::string &name);

} // namespace kv
