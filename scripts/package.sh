#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages from debian/ with `dpkg-buildpackage -us -uc`
# and prints the path of kelvarn_<version>_<arch>.deb; the .dsc, the source tarball, the
# .changes and the .buildinfo lie beside it.
#   scripts/package.sh [OUT_DIR]        (default: build-deb beside the sources)
# The sources are the tracked files as they stand in the work tree, copied into
# OUT_DIR/kelvarn-<version>, so that no build folder of the work tree enters the source package
# and nothing is written beside the work tree.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build-deb}
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
src=$out/kelvarn-$version
rm -rf -- "$out"
mkdir -p -- "$src"
(cd "$root" && git ls-files -z | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$src"
(cd "$src" && dpkg-buildpackage -us -uc >"$out/build.log" 2>&1) ||
  { tail -n 60 "$out/build.log" >&2; echo "package: dpkg-buildpackage failed (the whole log: $out/build.log)" >&2; exit 1; }
ls "$out"/kelvarn_"$version"_*.deb
