#!/usr/bin/env bash
# The licence line of every source file: `SPDX-License-Identifier: GPL-3.0-or-later`.
#
#   scripts/spdx.sh check   lists the tracked source files whose first lines lack it; fails if any do
#   scripts/spdx.sh add     writes it where it is missing: as the first line, or under a #! line
#
# Source files are the C++ sources and headers, the CMake files and every script: what is not
# code (pictures, levels, documents, the metainfo under CC0-1.0, test data) has its licence in
# LICENSES.md instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
line='SPDX-License-Identifier: GPL-3.0-or-later'
mode=${1:-}
case $mode in
check | add) ;;
*)
    echo "usage: scripts/spdx.sh check|add" >&2
    exit 2
    ;;
esac

# comment_for FILE: the comment start for the licence line, or nothing for a file that is no source.
comment_for() {
    case $1 in
    tests/fuzz-regressions/* | tests/replays/*) return 0 ;;
    *.cpp | *.cc | *.h | *.hpp | *.h.in | *.cpp.in | *.js | *.mjs) echo '//' ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.cmake.in | *.sh) echo '#' ;;
    *)
        # Scripts without an ending, such as the launcher and .ci/run.
        if [ "$(head -c 2 -- "$1")" = '#!' ]; then
            echo '#'
        fi
        ;;
    esac
}

cd "$root"
missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    comment=$(comment_for "$file")
    [ -n "$comment" ] || continue
    if head -n 10 -- "$file" | grep -qF -- "$line"; then
        continue
    fi
    if [ "$mode" = check ]; then
        echo "$file"
        missing=$((missing + 1))
        continue
    fi
    tmp=$file.spdx.$$
    if [ "$(head -c 2 -- "$file")" = '#!' ]; then
        { head -n 1 -- "$file"; echo "$comment $line"; tail -n +2 -- "$file"; } >"$tmp"
    else
        { echo "$comment $line"; cat -- "$file"; } >"$tmp"
    fi
    # Keep the file's mode (scripts stay executable).
    chmod --reference="$file" -- "$tmp"
    mv -f -- "$tmp" "$file"
    echo "added: $file"
done < <(git ls-files -z)

if [ "$mode" = check ] && [ "$missing" -gt 0 ]; then
    echo "spdx: $missing source files above lack the line '$line' (scripts/spdx.sh add writes it)" >&2
    exit 1
fi
