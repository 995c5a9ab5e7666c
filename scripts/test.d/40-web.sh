#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build: made by scripts/web.sh (its wasm libraries built once into its cache) and
# played in headless Chromium (tests/web/game.test.mjs): Debian's chromium, driven by
# playwright-core from npm at the version tests/web/package-lock.json names.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bash "$root/scripts/web.sh"

missing=()
for p in chromium nodejs npm; do
  # node and npm may come from elsewhere than Debian; only what is not there is installed.
  case "$p" in
  nodejs) command -v node >/dev/null && continue ;;
  npm) command -v npm >/dev/null && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "40-web: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
KELVARN_WEB_SITE="$root/build-web/site" node --test "$root/tests/web/"
