#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the game's start-up to its first frame on screen under Xvfb, several times, and
# prints every run and the median. A measurement only: nothing is asserted.
#   tests/e2e/startup_time.sh PATH/TO/build/game/kelvarn [RUNS] [WxH]
set -euo pipefail
exe=$(cd "$(dirname "${1:?usage: startup_time.sh PATH/TO/kelvarn [RUNS] [WxH]}")" && pwd)/$(basename "$1")
runs=${2:-9}
size=${3:-1024x768}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
. "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
run=$xs_tmp/run
mkdir -p "$run"
cp "$(dirname "$exe")"/sndfx.sdl "$(dirname "$exe")"/b*.qwe "$run/" 2>/dev/null || true
x_start "${size%x*}" "${size#*x}"
times=()
for i in $(seq "$runs"); do
  t0=$(date +%s%N)
  game_start "$exe" "$run"
  t1=$(date +%s%N)
  times+=("$(game_startup_ms)")
  echo "run $i: $(game_startup_ms) ms in the game (main to first frame), $(( (t1 - t0) / 1000000 )) ms from launch seen outside"
  xdotool key Escape
  game_wait 3 || x_stop
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
echo "median startup-to-first-frame-ms $median over $runs runs at $size"
