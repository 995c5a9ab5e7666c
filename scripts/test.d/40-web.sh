#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build: made by scripts/web.sh (its wasm libraries built once into its cache) and
# played in headless Chromium (tests/web/game.test.mjs): Debian's chromium, driven by
# playwright-core from npm at the version tests/web/package-lock.json names.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bash "$root/scripts/web.sh"

# node and npm may come from elsewhere than Debian; only what is not there is installed.
wanted=(chromium)
command -v node >/dev/null || wanted+=(nodejs)
command -v npm >/dev/null || wanted+=(npm)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
install_missing 40-web "${wanted[@]}"
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
KELVARN_WEB_SITE="$root/build-web/site" node --test "$root/tests/web/"
