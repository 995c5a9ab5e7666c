#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Kelvarn and starts it from its run folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# A warning of another compiler must not keep anyone from playing, even after scripts/test.sh.
"$root/scripts/setup.sh" "$root/build" -DKELVARN_WERROR=OFF
cd "$root/build/game"
exec ./kelvarn
