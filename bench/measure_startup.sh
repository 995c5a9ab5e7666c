#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up beside the floor: the real game and the floor program (bench/floor/, an empty SDL
# window of the game's kind) under one Xvfb, started in turns RUNS times each. For each start:
# the time from just before the fork and exec to the first frame on screen, from the first
# frame to the first input the game takes (its sound started), and the peak memory (VmHWM) by
# then. Prints every run, the medians, and the median of each run's ratio to the floor's start
# in that run. A measurement only: it asserts nothing.
#   bench/measure_startup.sh [PATH/TO/build/game/kelvarn] [RUNS=9] [WxH=1024x768] [FLOOR] [BEFORE]
# BEFORE, another build of the game (the code before a change), is started in the same turns,
# so that the two stand beside each other under the same load.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$root/build/game/kelvarn}
runs=${2:-9}
size=${3:-1024x768}
floor=${4:-$(dirname "$(dirname "$exe")")/bench/kelvarn_floor}
before=${5:-}
[ -x "$exe" ] || { echo "no game at $exe: build it first" >&2; exit 1; }
[ -x "$floor" ] || { echo "no floor program at $floor: build the kelvarn_floor target" >&2; exit 1; }
[ -z "$before" ] || [ -x "$before" ] || { echo "no game at $before" >&2; exit 1; }
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; } # each runs in a folder of its own
exe=$(abs "$exe") floor=$(abs "$floor")
[ -z "$before" ] || before=$(abs "$before")
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
. "$root/tests/e2e/xsession.sh"
run=$xs_tmp/run
mkdir -p "$run"
cp "$(dirname "$exe")"/sndfx.sdl "$(dirname "$exe")"/b*.qwe "$run/"
xs_audio_file=$run/sound.raw # SDL's disk driver, for every program started
x_start "${size%x*}" "${size#*x}"
stamp() { sed -n "s/^$1 //p" "$game_log" | head -1; }
us() { local t=${1/./}; echo $((10#$t)); } # $EPOCHREALTIME (seconds.microseconds) in microseconds
who_all=(floor game)
[ -z "$before" ] || who_all+=(before)
declare -A first ready hwm ratio
for i in $(seq "$runs"); do
  for who in "${who_all[@]}"; do
    prog=$exe
    [ "$who" = floor ] && prog=$floor
    [ "$who" = before ] && prog=$before
    t0=$(us "$EPOCHREALTIME")
    game_start "$prog" "$run"
    for _ in $(seq 200); do [ -n "$(stamp ready-realtime-us)" ] && break; sleep 0.01; done
    kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$game_pid/status")
    f=$(( $(stamp first-frame-realtime-us) - t0 )) r=$(( $(stamp ready-realtime-us) - $(stamp first-frame-realtime-us) ))
    [ "$who" = floor ] && floor_f=$f
    first[$who]+="$f " ready[$who]+="$r " hwm[$who]+="$kb "
    ratio[$who]+="$(awk -v a=$f -v b="$floor_f" 'BEGIN {printf "%.3f", a / b}') "
    printf 'run %d %-6s: exec to first frame %6.1f ms (%.2f x the floor), then to first input %5.2f ms, VmHWM %5.1f MB\n' \
      "$i" "$who" "$(awk -v v=$f 'BEGIN {print v / 1000}')" "$(awk -v a=$f -v b="$floor_f" 'BEGIN {print a / b}')" \
      "$(awk -v v=$r 'BEGIN {print v / 1000}')" "$(awk -v v="$kb" 'BEGIN {print v / 1024}')"
    xdotool key Escape
    game_wait 5 || x_stop
    [ -n "$xs_xpid" ] || x_start "${size%x*}" "${size#*x}"
  done
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
for who in "${who_all[@]}"; do
  printf 'median %-6s exec-to-first-frame-ms %.1f x-floor %.2f first-frame-to-input-ms %.2f VmHWM-MB %.1f (%d runs at %s)\n' "$who" \
    "$(awk -v v="$(echo "${first[$who]}" | median)" 'BEGIN {print v / 1000}')" \
    "$(echo "${ratio[$who]}" | median)" \
    "$(awk -v v="$(echo "${ready[$who]}" | median)" 'BEGIN {print v / 1000}')" \
    "$(awk -v v="$(echo "${hwm[$who]}" | median)" 'BEGIN {print v / 1024}')" "$runs" "$size"
done
