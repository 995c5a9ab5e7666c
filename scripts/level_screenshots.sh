#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screenshots of the ten levels in docs/levels.md: each level file loaded into the real game
# under Xvfb at 800 x 600 (one screen pixel a game pixel) through Load Game, and the screen taken
# 1.5 s later, once the cannons show. Level 1 is started first and runs until the computer's
# first firing window has opened: a level start keeps the computer's timers as they were, so the
# loaded level's first volley comes 5 s in, as after a won level, and not 200 ms in, as in a
# program just started (a level that starts with one house could be over before the shot).
#   scripts/level_screenshots.sh [PATH/TO/build/game/kelvarn] [OUT_DIR=docs/levels] [LEVELS="1 ... 10"]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$root/build/game/kelvarn}
out=${2:-$root/docs/levels}
levels=${3:-$(seq 1 10)}
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
[ -x "$exe" ] || { echo "no game at $exe: build it first" >&2; exit 1; }
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
. "$root/tests/e2e/xsession.sh"
click() { xdotool mousemove "$(panel_x "$1")" "$(panel_y "$2")" click 1; }
fit_view 800 600
for n in $levels; do
  run=$xs_tmp/level$n
  mkdir -p "$run"
  cp "$(dirname "$exe")/sndfx.sdl" "$run/"
  cp "$root/levels/b1.qwe" "$run/"
  cp "$root/levels/b$n.qwe" "$run/b0.qwe" # Load Game plays b0.qwe as the level on its line 0
  x_start 800 600
  game_start "$exe" "$run"
  sleep 0.5
  click 614 28  # New Game: level 1, its first firing window 200 ms in
  sleep 0.6
  click 714 52  # Load Game
  sleep 0.3
  click 338 359 # Yes to "Load saved game?"
  sleep 1.5
  shot "$xs_tmp/level$n.png"
  convert "$xs_tmp/level$n.png" -colors 256 "PNG8:$out/level$n.png"
  echo "level $n: $out/level$n.png"
  x_stop
done
