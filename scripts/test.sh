#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Kelvarn and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# CI holds the code to its warnings: any warning fails the build.
"$root/scripts/setup.sh" "$root/build" -DKELVARN_WERROR=ON
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"
for extra in "$root"/scripts/test.d/*.sh; do
  [ -e "$extra" ] || continue
  echo "== $(basename "$extra")"
  bash "$extra"
done
