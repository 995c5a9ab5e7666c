// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The label font, DejaVu Sans, as the system installs it (Debian's fonts-dejavu-core).
#include <cstddef>
#include <string>
#include <vector>

namespace kv {

// The folders looked in for DejaVuSans.ttf and DejaVuSans-Bold.ttf, in order: the one the build
// was given (KELVARN_FONT_DIR, Debian's by default), then those of other distributions.
std::vector<std::string> fontFolders();

// The bytes of the regular or bold face, read once and kept; empty when no folder has it (the
// first time, stderr is told where it was looked for and what to install).
const std::vector<unsigned char> &systemFont(bool bold);

} // namespace kv
