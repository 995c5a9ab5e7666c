#!/usr/bin/env bash
# The CPU an idle running level uses: the real game under Xvfb, New Game clicked, the mouse
# left still; after a settling pause, utime + stime from /proc/PID/stat over SECONDS, as a share
# of one core. Repeated RUNS times; prints every run, the median, and the game's peak memory
# (VmHWM) at the end. A measurement only: it asserts nothing.
#   bench/measure_idle_cpu.sh [PATH/TO/build/game/kelvarn] [SECONDS=10] [RUNS=3] [WxH=1024x768]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$root/build/game/kelvarn}
seconds=${2:-10}
runs=${3:-3}
size=${4:-1024x768}
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
[ -x "$exe" ] || { echo "no game at $exe: build it first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
. "$root/tests/e2e/xsession.sh"
w=${size%x*} h=${size#*x}
hz=$(getconf CLK_TCK)
cpu_ticks() { # utime + stime of a process, in clock ticks (fields 14 and 15 after the name)
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}
x_start "$w" "$h"
shares=() hwm=()
for i in $(seq "$runs"); do
  run=$xs_tmp/run$i
  mkdir -p "$run"
  cp "$(dirname "$exe")"/sndfx.sdl "$(dirname "$exe")"/b*.qwe "$run/"
  game_start "$exe" "$run"
  # New Game: the button's centre, at (615, 28) of the 800 x 600 panel, which lies centred in
  # the game's area; on a large screen the game is drawn at a whole-number scale s.
  s=$(( w / 800 < h / 600 ? w / 800 : h / 600 )); [ "$s" -ge 1 ] || s=1
  # A click at once after the first frame can come before the window has the mouse.
  sleep 1
  xdotool mousemove $(( s * ((w / s) / 2 - 400 + 615) )) $(( s * ((h / s) / 2 - 300 + 28) ))
  sleep 0.3
  xdotool click 1
  sleep 2 # the level's first ticks and redraws
  t0=$(cpu_ticks "$game_pid")
  s0=$(date +%s%N)
  sleep "$seconds"
  t1=$(cpu_ticks "$game_pid")
  s1=$(date +%s%N)
  kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$game_pid/status")
  share=$(awk -v t=$((t1 - t0)) -v hz="$hz" -v ns=$((s1 - s0)) 'BEGIN {printf "%.2f", 100 * t / hz / (ns / 1e9)}')
  shares+=("$share") hwm+=("$kb")
  echo "run $i: $((t1 - t0)) ticks of 1/$hz s in $(( (s1 - s0) / 1000000 )) ms: $share % of one core, VmHWM $((kb / 1024)) MB"
  xdotool key Escape
  game_wait 5 || x_stop
  [ -n "$xs_xpid" ] || x_start "$w" "$h"
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo "median idle-cpu-percent-of-one-core $(printf '%s\n' "${shares[@]}" | median) over $runs runs of ${seconds}s at $size"
echo "median VmHWM-kB $(printf '%s\n' "${hwm[@]}" | median)"
