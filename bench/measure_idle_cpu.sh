#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The CPU the game uses, beside the floor program (bench/floor/) in the same run: the real game
# under Xvfb on the title screen, in a level with the mouse still (New Game clicked), or in a
# level with the mouse moving over the board at 60 events a second (WHAT = title, level or
# moving); after a settling pause, utime + stime from /proc/PID/stat over SECONDS, as a share of
# one core. Repeated RUNS times, the floor in turn with the game; prints every run, the medians,
# and the peak memory (VmHWM) at the end. Each run also prints its threads' shares, from the
# scheduler's own count of their time on a CPU (/proc/PID/task/*/schedstat, in nanoseconds, so
# that a thread waking briefly many times a second is counted as it is, not by clock ticks),
# with how often each was switched in. Threads that ended meanwhile are missing there but not from
# the total, which the kernel keeps exact to the clock tick. Sound goes to SDL's disk driver, for
# the game and for the floor, which plays a tone all along. A measurement only: it asserts nothing.
#   bench/measure_idle_cpu.sh [PATH/TO/build/game/kelvarn] [SECONDS=10] [RUNS=3] [WxH=1024x768] [WHAT=level]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$root/build/game/kelvarn}
seconds=${2:-10}
runs=${3:-3}
size=${4:-1024x768}
what=${5:-level}
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
floor=$(dirname "$(dirname "$exe")")/bench/kelvarn_floor
[ -x "$floor" ] || { echo "no floor program at $floor: build the kelvarn_floor target" >&2; exit 1; }
[ -x "$exe" ] || { echo "no game at $exe: build it first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
. "$root/tests/e2e/xsession.sh"
w=${size%x*} h=${size#*x}
hz=$(getconf CLK_TCK)
cpu_ticks() { # utime + stime of a process, in clock ticks (fields 14 and 15 after the name)
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}
thread_stats() { # per thread: id, name, nanoseconds on a CPU, times switched in
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(tr ' ' _ <"$t/comm") $(cat "$t/schedstat" 2>/dev/null || echo 0 0 0)"
  done
}
thread_shares() { # FILE0 FILE1 NS: each thread's share of one core and switches a second
  awk -v ns="$3" 'NR == FNR { run[$1] = $3; sw[$1] = $5; next }
    { d = $3 - run[$1]; all += d
      printf "   thread %s %s: %.4f %% of one core, %.1f wake-ups/s\n", $1, $2, 100 * d / ns,
        ($5 - sw[$1]) / (ns / 1e9) }
    END { printf "   all threads: %.4f %% of one core\n", 100 * all / ns }' "$1" "$2"
}
x_start "$w" "$h"
fit_view "$w" "$h"
declare -A shares hwm exact
for i in $(seq "$runs"); do
  for who in floor game; do
    prog=$exe; [ "$who" = floor ] && prog=$floor
    run=$xs_tmp/run$i$who
    mkdir -p "$run"
    cp "$(dirname "$exe")"/sndfx.sdl "$(dirname "$exe")"/b*.qwe "$run/"
    # SDL's disk driver: a device whose thread wakes once a block, as a sound card's does.
    xs_audio_file=$run/sound.raw
    game_start "$prog" "$run"
    # A click at once after the first frame can come before the window has the mouse.
    sleep 1
    # New Game: the button's centre, at (615, 28) of the panel
    xdotool mousemove "$(panel_x 615)" "$(panel_y 28)"
    sleep 0.3
    [ "$what" = title ] || xdotool click 1
    sleep 2 # the level's first ticks and redraws
    mover=
    if [ "$what" = moving ]; then # back and forth over the player's half, 60 moves a second
      ( while :; do for x in $(seq 40 6 340); do xdotool mousemove "$(panel_x "$x")" "$(panel_y 300)"; sleep 0.0167; done; done ) &
      mover=$!
    fi
    thread_stats "$game_pid" >"$run/threads0"
    t0=$(cpu_ticks "$game_pid")
    s0=$(date +%s%N)
    sleep "$seconds"
    t1=$(cpu_ticks "$game_pid")
    s1=$(date +%s%N)
    thread_stats "$game_pid" >"$run/threads1"
    [ -z "$mover" ] || { kill "$mover"; wait "$mover" 2>/dev/null || true; }
    kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$game_pid/status")
    share=$(awk -v t=$((t1 - t0)) -v hz="$hz" -v ns=$((s1 - s0)) 'BEGIN {printf "%.3f", 100 * t / hz / (ns / 1e9)}')
    shares[$who]+="$share " hwm[$who]+="$kb "
    echo "run $i $who: $((t1 - t0)) ticks of 1/$hz s in $(( (s1 - s0) / 1000000 )) ms: $share % of one core, VmHWM $((kb / 1024)) MB"
    thread_shares "$run/threads0" "$run/threads1" $((s1 - s0)) | tee "$run/shares"
    exact[$who]+="$(sed -n 's/^   all threads: \([0-9.]*\) .*/\1/p' "$run/shares") "
    xdotool key Escape
    game_wait 5 || x_stop
    [ -n "$xs_xpid" ] || { x_start "$w" "$h"; fit_view "$w" "$h"; }
  done
done
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
for who in floor game; do
  echo "median $who $what-cpu-percent-of-one-core $(echo "${shares[$who]}" | median) (threads' own count: $(echo "${exact[$who]}" | median)) VmHWM-kB $(echo "${hwm[$who]}" | median) over $runs runs of ${seconds}s at $size"
done
