# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced first by the end-to-end scripts, with the name of the test: skips (exit 77) when
# there is no X server to run on, fails when a tool or the built game is missing, and gives the
# script its tally of checks (ok, bad, check; the script ends on "$failures").
if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (apt-get install xvfb); the $1 did not run"
  exit 77
fi
for t in xdotool import convert compare; do
  command -v $t >/dev/null || { echo "FAIL: $t is missing (apt-get install xdotool imagemagick)"; exit 1; }
done
[ -x "$exe" ] || { echo "FAIL: $exe is not built"; exit 1; }
[ -f "$game_dir/sndfx.sdl" ] || { echo "FAIL: no sndfx.sdl beside the game in $game_dir"; exit 1; }

failures=0
ok() { echo "ok: $*"; }
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then ok "$what"; else bad "$what"; fi
}
