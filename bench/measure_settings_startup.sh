#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's start-up (main to its first frame, as the game reports it) with each kind of bad
# settings file, beside the same start with no file, in turns, under Xvfb; with the lines the
# game wrote to stderr and its peak memory (VmHWM). A measurement only: nothing is asserted.
#   bench/measure_settings_startup.sh PATH/TO/build/game/kelvarn [RUNS]
# The 2 GB file is sparse (truncate -s 2G): it takes no room on the disk.
set -euo pipefail
exe=$(cd "$(dirname "${1:?usage: measure_settings_startup.sh PATH/TO/kelvarn [RUNS]}")" && pwd)/$(basename "$1")
runs=${2:-5}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../tests/e2e/xsession.sh"
run=$xs_tmp/run
mkdir -p "$run"
cp "$(dirname "$exe")"/sndfx.sdl "$(dirname "$exe")"/b*.qwe "$run/"
x_start 1024 768
# The game under a 512 MB limit of its address space (ulimit -v), started by its own pid.
limited=$xs_tmp/kelvarn-512M
printf '#!/bin/sh\nulimit -v %d\nexec "%s" "$@"\n' $((512 * 1024)) "$exe" >"$limited"
chmod +x "$limited"

make_case() { # NAME: the settings file of that case in $xs_config/kelvarn/kelvarn.ini
  local ini=$xs_config/kelvarn/kelvarn.ini
  rm -rf "$xs_config"
  mkdir -p "$xs_config/kelvarn"
  case $1 in
    none) ;;
    sparse-2G|sparse-2G-512M) truncate -s 2G "$ini" ;;
    fifo) mkfifo "$ini" ;;
    mode-000) printf 'mute = true\n' >"$ini"; chmod 000 "$ini" ;;
    bad-lines-200k) awk 'BEGIN { for (i = 0; i < 200000; i++) print "\033[31mcolour" i " = red" }' >"$ini" ;;
    bad-lines-3k) awk 'BEGIN { for (i = 0; i < 3000; i++) print "\033[31mcolour" i " = red" }' >"$ini" ;;
  esac
}

cases=(none sparse-2G sparse-2G-512M fifo mode-000 bad-lines-200k bad-lines-3k)
declare -A times
for i in $(seq "$runs"); do
  for c in "${cases[@]}"; do
    xs_config=$xs_tmp/config-$c
    make_case "$c"
    start=$exe
    [ "$c" != sparse-2G-512M ] || start=$limited
    game_start "$start" "$run" || { echo "$c: the game did not start"; continue; }
    pid=$game_pid
    sleep 0.3
    hwm=$(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || echo "?")
    ms=$(game_startup_ms)
    times[$c]+="$ms "
    if [ "$i" -eq 1 ]; then
      echo "== $c: peak memory $hwm; stderr:"
      { grep -v -e '^startup-to-first-frame-ms' -e '-realtime-us' "$game_log" || true; } | cut -c1-400 | sed 's/^/   /'
      echo "   (stderr: $(grep -c '' "$game_log") lines, $(wc -c <"$game_log") bytes)"
    fi
    xdotool key Escape
    sleep 0.5
    game_wait 3 || kill "$pid" 2>/dev/null || true
  done
done
for c in "${cases[@]}"; do
  median=$(printf '%s\n' ${times[$c]} | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
  echo "$c: main to first frame ${times[$c]}ms; median $median ms"
done
x_stop
