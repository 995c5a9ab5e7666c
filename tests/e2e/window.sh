#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game in a real X window (Xvfb): where the 800 x 600 panel lands on screens of
# several sizes, sharp at whole and fractional scales, real clicks at two fractional scales,
# the keys, and F11 between full screen and a window.
#   tests/e2e/window.sh PATH/TO/build/game/kelvarn
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
exe=$(cd "$(dirname "${1:?usage: window.sh PATH/TO/kelvarn}")" && pwd)/$(basename "$1")
game_dir=$(dirname "$exe")

. "$(dirname "${BASH_SOURCE[0]}")/preflight.sh" "real-window test"
. "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

# The game runs in a folder of its own, with what lies beside the real game.
e2e_run_folder
if [ ! -f "$run/b1.qwe" ]; then # only the window is under test: any readable level will do
  { printf '1\r\n'; for _ in $(seq 30); do printf '%s\r\n' "$(printf 'X%.0s' $(seq 50))"; done; } >"$run/b1.qwe"
fi


# The rectangle of everything that is not black, as W H X Y.
content_box() { convert "$1" -format '%@' info: | sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \2 \3 \4/'; }
# Everything not black lies inside the rectangle (W, H, X, Y) and fills all but a margin of it
# (a picture may well have dark pixels along its edge).
content_inside() {
  local w h x y
  read -r w h x y < <(content_box "$1")
  echo "   content ${w}x${h}+${x}+${y}, panel ${2}x${3}+${4}+${5}"
  [ "$x" -ge "$4" ] && [ "$y" -ge "$5" ] && [ $((x + w)) -le $(($4 + $2)) ] && [ $((y + h)) -le $(($5 + $3)) ] &&
    [ "$w" -ge $(($2 * 39 / 40)) ] && [ "$h" -ge $(($3 * 39 / 40)) ]
}
crop() { convert "$1" -crop "$2" +repage "$3"; }
white_pixels() { convert "$1" -crop "$2" +repage -depth 8 txt:- | grep -c '#FFFFFF' || true; }
game_window() { # the one visible window of the game, named "Kelvarn": sets WIDTH HEIGHT X Y
  local ids n
  ids=$(xdotool search --onlyvisible --pid "$game_pid" --name . 2>/dev/null || true)
  n=$(echo "$ids" | grep -c . || true)
  [ "$n" -eq 1 ] || { echo "   $n visible windows (a message box?)"; return 1; }
  [ "$(xdotool getwindowname "$ids")" = "Kelvarn" ] || return 1
  window_id=$ids
  eval "$(xdotool getwindowgeometry --shell "$ids")"
  echo "   window ${WIDTH}x${HEIGHT}+${X}+${Y}"
}
only_window() { # covering the screen, borderless
  game_window && [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && [ "$X" = 0 ] && [ "$Y" = 0 ] && ! decorated
}
placed_window() { # W H X Y, with decorations
  game_window && [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && [ "$X" = "$3" ] && [ "$Y" = "$4" ] && decorated
}
# Xvfb runs no window manager, and SDL only sets the Motif hints for decorations when the atom
# exists already (a window manager makes it): so make it, as one would.
motif_atom() { xprop -root -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS 0; }
decorated() { # no Motif hints asking the window manager to leave the decorations off
  local hints
  hints=$(xprop -id "$window_id" _MOTIF_WM_HINTS 2>/dev/null || true)
  echo "   $hints"
  # flags, functions, decorations, ...: decorations 0 means none
  ! [[ "$hints" =~ =\ *(0x)?[0-9a-f]+,\ *(0x)?[0-9a-f]+,\ *(0x)?0, ]]
}
# The same picture as REFERENCE enlarged (by averaging areas) to the size of SHOT's crop, within
# a few levels of rounding: sharp, neither blurred nor shifted.
enlarged_alike() { # SHOT GEOMETRY REFERENCE
  local w=${2%%x*} rest=${2#*x} h
  h=${rest%%+*}
  convert "$1" -crop "$2" +repage "$xs_tmp/alike-shot.png"
  convert "$3" -scale "${w}x${h}!" "$xs_tmp/alike-ref.png"
  local off
  off=$(compare -fuzz 3% -metric AE "$xs_tmp/alike-shot.png" "$xs_tmp/alike-ref.png" null: 2>&1 || true)
  echo "   $off of $((w * h)) pixels differ by more than 3 %"
  [[ "$off" =~ ^[0-9]+$ ]] && [ "$off" -le $((w * h / 200)) ]
}
# New Game (its button at 565, 8, 100 x 40 in the panel) starts level 1 and shows "Level 1"
# at 5, 2: a click at the panel pixel's place on screen must reach the game.
new_game_starts_the_level() { # SHOT-PREFIX
  local label before after
  label=$(panel_rect 80 20 5 2)
  before=$(white_pixels "$1.png" "$label")
  xdotool mousemove --sync "$(panel_x 615)" "$(panel_y 28)" click 1
  sleep 0.5
  shot "$1-clicked.png"
  after=$(white_pixels "$1-clicked.png" "$label")
  echo "   white pixels where the level label shows: $before before, $after after the click"
  [ "$after" -gt $((before + 20)) ]
}

# --- 800 x 600: the panel as it is, one screen pixel a game pixel ----------------------------------
x_start 800 600
motif_atom
game_start "$exe" "$run"
shot "$xs_tmp/b.png"
check "800x600: one borderless window covering the screen" only_window 800 600
x_stop

# --- 1024 x 768: the panel fills the screen (1.28); keys -----------------------------------------
x_start 1024 768
motif_atom
game_start "$exe" "$run"
echo "   start-up to first frame: $(game_startup_ms) ms"
shot "$xs_tmp/a.png"
check "1024x768: one borderless window covering the screen" only_window 1024 768
check "1024x768: the panel fills the screen" content_inside "$xs_tmp/a.png" 1024 768 0 0
check "1024x768: the 800x600 picture enlarged, sharp" enlarged_alike "$xs_tmp/a.png" 1024x768+0+0 "$xs_tmp/b.png"
xdotool mousemove --sync 512 400
for k in a Return space F1 Left shift+x ctrl+q alt+F4; do xdotool key "$k"; done
sleep 0.5
check "other keys leave the game running" game_running
shot "$xs_tmp/a2.png"
check "other keys change nothing on screen" same_image "$xs_tmp/a.png" "$xs_tmp/a2.png"
xdotool key Escape
if game_wait 3; then
  check "Escape ends the game, with exit status 0 (got $game_status)" test "$game_status" = 0
else
  bad "Escape did not end the game within 3 s"
fi
x_stop

# --- 640 x 480: the whole panel, shrunk ----------------------------------------------------------
x_start 640 480
game_start "$exe" "$run"
shot "$xs_tmp/c.png"
x_stop
check "640x480: the panel fills the screen" content_inside "$xs_tmp/c.png" 640 480 0 0

# --- 1600 x 1200: exactly twice the size ---------------------------------------------------------
x_start 1600 1200
game_start "$exe" "$run"
shot "$xs_tmp/e.png"
x_stop
convert "$xs_tmp/b.png" -sample 200% "$xs_tmp/b-doubled.png"
check "1600x1200: every game pixel a sharp 2x2 block of the 800x600 picture" \
  same_image "$xs_tmp/e.png" "$xs_tmp/b-doubled.png"

# --- 1920 x 1080: 1440 x 1080 in the middle (1.8), a real click; F11 and a window ------------------
x_start 1920 1080
motif_atom
fit_view 1920 1080
game_start "$exe" "$run"
shot "$xs_tmp/f.png"
check "1920x1080: one borderless window covering the screen" only_window 1920 1080
check "1920x1080: panel 1440x1080 at 240,0, black around it" content_inside "$xs_tmp/f.png" 1440 1080 240 0
check "1920x1080: the 800x600 picture enlarged, sharp" enlarged_alike "$xs_tmp/f.png" 1440x1080+240+0 "$xs_tmp/b.png"
check "a click on New Game at 1.8 starts the level" new_game_starts_the_level "$xs_tmp/f"
xdotool key F11
sleep 0.5
check "F11: a decorated 800x600 window in the middle of the screen" placed_window 800 600 560 240
shot "$xs_tmp/g.png"
check "the window shows the panel as it is" content_inside "$xs_tmp/g.png" 800 600 560 240
xdotool windowsize --sync "$window_id" 1000 750 2>/dev/null || xdotool windowsize "$window_id" 1000 750
sleep 0.5
game_window >/dev/null
shot "$xs_tmp/g2.png"
check "resized to 1000x750, the panel fills the window" content_inside "$xs_tmp/g2.png" 1000 750 "$X" "$Y"
xdotool key F11
sleep 0.5
check "F11 again: the borderless full screen" only_window 1920 1080
shot "$xs_tmp/h.png"
check "and the panel back at 1440x1080" content_inside "$xs_tmp/h.png" 1440 1080 240 0
check "the game runs on" game_running
x_stop

# --- 2560 x 1440: 1920 x 1440 (2.4), a real click ------------------------------------------------
x_start 2560 1440
motif_atom
fit_view 2560 1440
game_start "$exe" "$run"
shot "$xs_tmp/d.png"
check "2560x1440: one borderless window covering the screen" only_window 2560 1440
check "2560x1440: panel 1920x1440 at 320,0, black around it" content_inside "$xs_tmp/d.png" 1920 1440 320 0
check "a click on New Game at 2.4 starts the level" new_game_starts_the_level "$xs_tmp/d"
check "the game still runs after the click" game_running
x_stop

echo "$failures failed"
[ "$failures" -eq 0 ]
