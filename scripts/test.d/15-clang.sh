#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game and its tests built once more with clang, warnings as errors, and the unit and render
# tests run: the code stays what both compilers accept. The real-window, install and source
# checks do not depend on the compiler and ran with the first build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build-clang
command -v clang++ >/dev/null || { echo "15-clang: clang++ is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVARN_WERROR=ON -DKELVARN_CHECK_SPDX=OFF -DKELVARN_CHECK_FORMAT=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE slow -E '^(e2e|install)'
