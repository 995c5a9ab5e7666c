// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL on the dummy drivers for the length of the benchmark program, started by the first
// benchmark that needs it.
#include "platform/sdl/sdl_host.h"

#include <cstdlib>
#include <memory>

namespace kv::bench {

inline void sdlOnce() {
    static const auto session = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return std::make_unique<SdlSession>();
    }();
    (void)session;
}

} // namespace kv::bench
