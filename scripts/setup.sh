#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Kelvarn needs to build, run and test (Debian packages), then builds it.
#   scripts/setup.sh [BUILD_DIR] [extra cmake arguments...]
#   scripts/setup.sh --install-only     installs the packages and builds nothing
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
install_only=0
if [ "${1:-}" = --install-only ]; then
  install_only=1
  shift
fi
build=${1:-$root/build}
shift || true

# What the build and the tests use, and nothing else; no name tied to one Debian release.
packages=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core libinih-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick
  clang clang-format
  desktop-file-utils appstream
  dpkg-dev debhelper lintian man-db)

# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
install_missing setup "${packages[@]}"

# The sanitizers' and libFuzzer's runtime comes with clang's own version (libclang-rt-N-dev on
# Debian, a recommendation of clang that --no-install-recommends leaves out): whichever clang
# this release has, its runtime is installed when a sanitized fuzzer cannot be linked.
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char *, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o /dev/null 2>/dev/null; then
  major=$(clang++ -dumpversion | cut -d. -f1)
  install_missing setup "libclang-rt-$major-dev"
fi

[ "$install_only" -eq 0 ] || exit 0
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$(nproc)"
