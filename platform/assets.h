// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures embedded into the executable at build time from assets/*.png.
#include "platform/picture.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The embedded picture named `name` (the file name without ".png"). A missing picture gives a
// magenta placeholder of w x h, so that a missing file shows plainly on screen.
PictureRef AssetPicture(std::string_view name, int w = 15, int h = 15);
bool AssetExists(std::string_view name);
std::vector<std::string> AssetNames();

} // namespace kv
