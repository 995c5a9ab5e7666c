#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How often the game opens its sound device in a level played for a minute: the real game under
# Xvfb with SDL's disk driver (which opens its output file once for each device opened), under
# strace, counting the opens of that file. New Game is clicked, then a shot at the computer's
# half every 1.5 s for SECONDS; the computer fires back meanwhile. Also prints how much of the
# file is sound and how much silence (a paused device's driver writes silence). A measurement
# only: it asserts nothing.
#   bench/measure_sound_device.sh [PATH/TO/build/game/kelvarn] [SECONDS=60] [WxH=1024x768]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$root/build/game/kelvarn}
seconds=${2:-60}
size=${3:-1024x768}
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
[ -x "$exe" ] || { echo "no game at $exe: build it first" >&2; exit 1; }
for t in Xvfb xdotool strace; do
  command -v "$t" >/dev/null || { echo "$t is not installed" >&2; exit 1; }
done
. "$root/tests/e2e/xsession.sh"
w=${size%x*} h=${size#*x}
x_start "$w" "$h"
fit_view "$w" "$h"
run=$xs_tmp/run
mkdir -p "$run"
cp "$(dirname "$exe")"/sndfx.sdl "$(dirname "$exe")"/b*.qwe "$run/"
xs_audio_file=$run/sound.raw
trace=$run/strace.log
# strace in front of the game: every open of the disk driver's file is one device opened.
strace_exe=$run/traced
printf '#!/bin/sh\nexec strace -f -qq -e trace=openat -o %s %s "$@"\n' "$trace" "$exe" >"$strace_exe"
chmod +x "$strace_exe"
game_start "$strace_exe" "$run"
sleep 1
xdotool mousemove "$(panel_x 615)" "$(panel_y 28)"
sleep 0.3
xdotool click 1 # New Game
t_end=$(($(date +%s) + seconds))
while [ "$(date +%s)" -lt "$t_end" ]; do
  xdotool mousemove "$(panel_x 560)" "$(panel_y 300)" click 1
  sleep 1.5
done
xdotool key Escape
game_wait 5 || x_stop
opens=$(grep -c "openat(.*sound.raw\"" "$trace" || true)
bytes=$(stat -c %s "$xs_audio_file" 2>/dev/null || echo 0)
loud=$(od -An -v -t d2 -w2 "$xs_audio_file" | awk '$1 != 0 { n++ } END { print n + 0 }')
echo "sound device opens in ${seconds}s of a level: $opens"
awk -v b="$bytes" -v l="$loud" 'BEGIN { printf "disk driver output: %.1f s written, %.1f s of it not silent\n", b / 2 / 22050, l / 22050 }'
