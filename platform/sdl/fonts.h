// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The label font, DejaVu Sans, carried inside the executable so that the game looks the same
// whatever fonts the player's machine has installed.
#include <cstddef>

namespace kv {

struct FontBytes {
    const unsigned char *data;
    size_t size;
};

FontBytes embeddedFont(bool bold);

} // namespace kv
