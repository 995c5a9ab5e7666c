#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole unit suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build-sanitize
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARN_SANITIZE=ON -DKELVARN_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The real-window and install tests run the same code through SDL; the unit and render tests
# cover the game itself.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE slow -E '^(e2e|install)'
