#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and checks it (tests/package/package_test.sh), so that a packaging
# fault fails the run like any other.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
version=$(sed -n 's/^project(kelvarn VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "30-package: no version in CMakeLists.txt" >&2; exit 1; }
deb=$(bash "$root/scripts/package.sh" "$root/build-deb")
[ "$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)" = "$version" ] ||
  { echo "30-package: debian/changelog is not at version $version of CMakeLists.txt" >&2; exit 1; }
bash "$root/tests/package/package_test.sh" "$deb" "$version"
