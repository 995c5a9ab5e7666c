#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package kelvarn_<version>_<arch>.deb and prints its path.
#   scripts/package.sh [BUILD_DIR]        (default: build-deb beside the sources)
# The build uses Debian's own compiler and linker flags (dpkg-buildflags), with every hardening
# feature on, and installs into /usr in Debian's layout for games.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-deb}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
mkdir -p "$build"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARN_DEB=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DKELVARN_TESTS=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -f "$build"/kelvarn_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
ls "$build"/kelvarn_*.deb
