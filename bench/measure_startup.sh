#!/usr/bin/env bash
# Start-up to the first frame on screen: the real game under Xvfb, started RUNS times, each
# reporting its own time from main() to the first frame presented (KELVARN_STARTUP_REPORT);
# prints every run, the median, and the peak memory (VmHWM) the game reached by then.
# A measurement only: it asserts nothing.
#   bench/measure_startup.sh [PATH/TO/build/game/kelvarn] [RUNS=9] [WxH=1024x768]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$root/build/game/kelvarn}
runs=${2:-9}
size=${3:-1024x768}
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
[ -x "$exe" ] || { echo "no game at $exe: build it first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
. "$root/tests/e2e/xsession.sh"
run=$xs_tmp/run
mkdir -p "$run"
cp "$(dirname "$exe")"/sndfx.sdl "$(dirname "$exe")"/b*.qwe "$run/"
x_start "${size%x*}" "${size#*x}"
times=() hwm=()
for i in $(seq "$runs"); do
  game_start "$exe" "$run"
  ms=$(game_startup_ms)
  kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$game_pid/status")
  times+=("$ms") hwm+=("$kb")
  echo "run $i: startup-to-first-frame $ms ms, VmHWM $((kb / 1024)) MB"
  xdotool key Escape
  game_wait 5 || x_stop
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo "median startup-to-first-frame-ms $(printf '%s\n' "${times[@]}" | median) over $runs runs at $size"
echo "median VmHWM-at-first-frame-kB $(printf '%s\n' "${hwm[@]}" | median)"
