#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The player's controls around the game, in the real game under Xvfb: the command line, settings
# files that cannot be used, pause (P) for 30 s with the sound captured, and mute (M) remembered
# from one run to the next.
#   tests/e2e/session.sh PATH/TO/build/game/kelvarn
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
exe=$(cd "$(dirname "${1:?usage: session.sh PATH/TO/kelvarn}")" && pwd)/$(basename "$1")
game_dir=$(dirname "$exe")

. "$(dirname "${BASH_SOURCE[0]}")/preflight.sh" "session test"
. "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

e2e_run_folder
game_stop() {
  kill "$game_pid" 2>/dev/null || true
  game_wait 5 || { kill -9 "$game_pid" 2>/dev/null || true; game_wait 5 || true; }
}
bytes() { stat -c %s "$1"; }
# The samples (16-bit, mono) of the captured sound from byte FROM to byte TO that are not silent.
loud_samples() {
  tail -c +"$(( $2 + 1 ))" "$1" | head -c "$(( $3 - $2 ))" | od -An -v -t d2 | tr -s ' ' '\n' |
    awk '$1 != "" && $1 != 0 { n++ } END { print n + 0 }'
}
is_zero() { [ "$1" -eq 0 ]; }
is_some() { [ "$1" -gt 0 ]; }

# --- the command line: help, version and a mistake, without a window ------------------------
set +e
"$exe" --help >"$xs_tmp/help.txt" 2>&1; help_rc=$?
"$exe" --version >"$xs_tmp/version.txt" 2>&1; version_rc=$?
"$exe" --no-such-option >"$xs_tmp/wrong.out" 2>"$xs_tmp/wrong.err"; wrong_rc=$?
set -e
check "--help prints the usage and exits 0" eval '[ $help_rc -eq 0 ] && grep -q "^Usage: kelvarn" "$xs_tmp/help.txt"'
check "--version prints the version, the copyright and the licence and exits 0" eval '[ $version_rc -eq 0 ] && head -1 "$xs_tmp/version.txt" | grep -Eq "^kelvarn [0-9]+\.[0-9]+\.[0-9]+$" && grep -q "^Copyright (C) " "$xs_tmp/version.txt" && grep -q "^License GPLv3+" "$xs_tmp/version.txt"'
check "an unknown option prints one line and where to read more to stderr and exits 2" \
  eval '[ $wrong_rc -eq 2 ] && [ ! -s "$xs_tmp/wrong.out" ] && [ "$(wc -l <"$xs_tmp/wrong.err")" -eq 2 ] && grep -q "^kelvarn: .*--no-such-option" "$xs_tmp/wrong.err" && grep -qx "Try '"'"'kelvarn --help'"'"' for more information." "$xs_tmp/wrong.err"'

x_start 800 600

# --- settings files that cannot be used: the game starts, with one line on stderr -------------
for form in garbage volume scale folder; do
  xs_config=$xs_tmp/config-$form
  mkdir -p "$xs_config/kelvarn"
  ini=$xs_config/kelvarn/kelvarn.ini
  case $form in
  garbage) head -c 4096 /dev/urandom >"$ini" ;;
  volume) printf 'volume=abc\n' >"$ini" ;;
  scale) printf 'scale=huge\n' >"$ini" ;;
  folder) mkdir -p "$ini" ;;
  esac
  if game_start "$exe" "$run"; then
    sleep 0.5
    lines=$(grep -c 'kelvarn\.ini' "$game_log" || true)
    check "settings file ($form): the game runs, one line on stderr" eval 'game_running && [ "$lines" -eq 1 ]'
    sed -n 's/^/   /; /kelvarn\.ini/p' "$game_log"
    game_stop
  else
    bad "settings file ($form): the game did not start"
  fi
done
unset xs_config

# --- P during a level: for 30 s nothing changes and nothing is heard; then the game goes on ---
xs_config=$xs_tmp/config-pause
xs_audio_file=$xs_tmp/pause.raw
game_start "$exe" "$run"
sleep 1
xdotool mousemove --sync 615 28 click 1 # New Game
sleep 3
xdotool key p
sleep 0.5 # what sounded fades out
shot "$xs_tmp/paused-0.png"
from=$(bytes "$xs_audio_file")
sleep 30
shot "$xs_tmp/paused-30.png"
to=$(bytes "$xs_audio_file")
check "paused 30 s: the screen did not change" same_image "$xs_tmp/paused-0.png" "$xs_tmp/paused-30.png"
# The device closes a second into the silence; a reopen would start its file anew.
check "paused 30 s: the sound before it was captured" is_some "$(loud_samples "$xs_audio_file" 0 "$from")"
check "paused 30 s: nothing opened the sound again" eval '[ $to -ge $from ]'
check "paused 30 s: all of it silence" is_zero "$(loud_samples "$xs_audio_file" "$from" "$to")"
xdotool key p
sleep 12 # the clouds move every 10 s, the computer more often
shot "$xs_tmp/resumed.png"
check "after P the game goes on" eval '! same_image "$xs_tmp/paused-30.png" "$xs_tmp/resumed.png"'
game_stop

# --- M silences the sound, and the next start is still muted ----------------------------------
# Presses M, then counts the loud samples the game writes in the next 1.5 s.
loud_after_m() {
    xdotool key m
    sleep 0.3
    local from to
    from=$(bytes "$xs_audio_file")
    sleep 1.5
    to=$(bytes "$xs_audio_file")
    loud_samples "$xs_audio_file" "$from" "$to"
}
xs_config=$xs_tmp/config-mute
xs_audio_file=$xs_tmp/mute-1.raw
game_start "$exe" "$run"
sleep 1.5
before=$(bytes "$xs_audio_file")
check "the title tune is heard" is_some "$(loud_samples "$xs_audio_file" 0 "$before")"
check "after M nothing is heard" is_zero "$(loud_after_m)"
check "M is remembered in the settings file" grep -q '^mute = true$' "$xs_config/kelvarn/kelvarn.ini"
game_stop

xs_audio_file=$xs_tmp/mute-2.raw
game_start "$exe" "$run"
sleep 1.5
to=$(bytes "$xs_audio_file")
check "the next start is still muted" is_zero "$(loud_samples "$xs_audio_file" 0 "$to")"
check "M again: the tune is heard" is_some "$(loud_after_m)"
check "and the file says so" grep -q '^mute = false$' "$xs_config/kelvarn/kelvarn.ini"
game_stop

# --- F11: a window, remembered for the next start; F11 again: the full screen, remembered -----
unset xs_audio_file
xs_config=$xs_tmp/config-display
x_stop
x_start 1024 768 # the full screen larger than the window's first size, 800 x 600
window_is() { # window_is W H: the game's one visible window has that size
  local id
  id=$(xdotool search --onlyvisible --pid "$game_pid" --name . 2>/dev/null | head -1)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "   window ${WIDTH}x${HEIGHT}"
  [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]
}
game_start "$exe" "$run"
check "full screen at first" window_is 1024 768
xdotool key F11
sleep 0.5
check "F11: a window" window_is 800 600
check "F11 is remembered: fullscreen = false" grep -q '^fullscreen = false$' "$xs_config/kelvarn/kelvarn.ini"
game_stop
game_start "$exe" "$run" --fullscreen
sleep 0.3
check "--fullscreen: the full screen" window_is 1024 768
check "--fullscreen is not remembered" grep -q '^fullscreen = false$' "$xs_config/kelvarn/kelvarn.ini"
game_stop
game_start "$exe" "$run"
sleep 0.3
check "the next start comes up as a window" window_is 800 600
xdotool key F11
sleep 0.5
check "F11 again: the full screen" window_is 1024 768
check "and remembered: fullscreen = true" grep -q '^fullscreen = true$' "$xs_config/kelvarn/kelvarn.ini"
game_stop

# --- the scale: the file's and the command line's (whole factors: 800 x 600 at 112, 84) --------
content_box() { convert "$1" -format '%@' info:; }
game_start "$exe" "$run" --scale integer
shot "$xs_tmp/integer.png"
check "--scale integer: the panel at a whole factor" test "$(content_box "$xs_tmp/integer.png")" = 800x600+112+84
game_stop
xs_config=$xs_tmp/config-scale-integer
mkdir -p "$xs_config/kelvarn"
printf 'scale = integer\n' >"$xs_config/kelvarn/kelvarn.ini"
game_start "$exe" "$run"
shot "$xs_tmp/integer-file.png"
check "scale = integer in the file: likewise" test "$(content_box "$xs_tmp/integer-file.png")" = 800x600+112+84
game_stop
game_start "$exe" "$run" --scale fit
shot "$xs_tmp/fit.png"
# (a picture may have a dark pixel or two along its edge)
check "--scale fit over it: the panel fills the screen" eval '[[ "$(content_box "$xs_tmp/fit.png")" =~ ^1024x76[0-9]\+0\+0$ ]]'
game_stop

echo "$failures failed"
[ "$failures" -eq 0 ]
