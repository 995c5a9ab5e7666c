// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A failed invariant in a fuzz target: says which, so that the crash report names it.
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzFail(const char *what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond))                                                                               \
            fuzzFail(#cond);                                                                       \
    } while (0)
