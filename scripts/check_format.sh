#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every tracked C++ source is formatted as .clang-format says; changes nothing.
#   scripts/check_format.sh          lists the files that differ and fails if there are any
# To format a file: clang-format -i FILE
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || {
  echo "check_format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
}

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
bad=()
for f in "${files[@]}"; do
  clang-format --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}" >&2
  echo "check_format: ${#bad[@]} of ${#files[@]} files differ from .clang-format" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"
