// SPDX-License-Identifier: GPL-3.0-or-later
// Which video drivers count as a screen the game can be seen on.
#include "platform/sdl/sdl_host.h"

#include <gtest/gtest.h>

using namespace kv;

// Checks IsRealVideoDriver against a table: x11, wayland and KMSDRM count whatever was asked,
// while offscreen and dummy count only when the request names them.
TEST(VideoDriver, OnlyADriverThatDrawsNowhereUnaskedMeansNoDisplay) {
    struct Case {
        const char *driver;
        // Null means the variable is unset; an empty string likewise names no driver.
        const char *asked; // SDL_VIDEODRIVER
        bool real;
    };
    // Names match as whole comma-separated entries, ignoring case: "DUMMY" and "x11,dummy" ask for
    // dummy, "dummyx" does not.
    const Case cases[] = {
        {"x11", nullptr, true},      {"wayland", "", true},
        {"KMSDRM", "x11", true},     {"offscreen", nullptr, false},
        {"dummy", nullptr, false},   {"evdev", "", false},
        {"offscreen", "x11", false}, {"offscreen", "offscreen", true},
        {"dummy", "DUMMY", true},    {"dummy", "x11,dummy", true},
        {"dummy", "dummyx", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsRealVideoDriver(c.driver, c.asked), c.real)
            << c.driver << " asked " << (c.asked ? c.asked : "(unset)");
}
