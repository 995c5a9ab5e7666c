#!/usr/bin/env bash
# The real game in a real X window (Xvfb): where the 800 x 600 panel lands on screens of
# several sizes, whole-number scaling on a large screen, a real click, and the keys.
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
only_window() { # the one visible window of the game: covering the screen, named "Kelvarn"
  local ids n
  ids=$(xdotool search --onlyvisible --pid "$game_pid" --name . 2>/dev/null || true)
  n=$(echo "$ids" | grep -c . || true)
  [ "$n" -eq 1 ] || { echo "   $n visible windows (a message box?)"; return 1; }
  [ "$(xdotool getwindowname "$ids")" = "Kelvarn" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$ids")"
  echo "   window ${WIDTH}x${HEIGHT}+${X}+${Y}"
  [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && [ "$X" = 0 ] && [ "$Y" = 0 ]
}

# --- 1024 x 768: the panel at 112, 84 with a black border; keys --------------------------------
x_start 1024 768
game_start "$exe" "$run"
echo "   start-up to first frame: $(game_startup_ms) ms"
shot "$xs_tmp/a.png"
check "1024x768: one borderless window covering the screen" only_window 1024 768
check "1024x768: panel at 112,84, black around it" content_inside "$xs_tmp/a.png" 800 600 112 84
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

# --- 800 x 600: the panel fills the screen ------------------------------------------------------
x_start 800 600
game_start "$exe" "$run"
shot "$xs_tmp/b.png"
x_stop
crop "$xs_tmp/a.png" 800x600+112+84 "$xs_tmp/a-panel.png"
check "800x600: the panel at 0,0, the same picture as at 1024x768" same_image "$xs_tmp/a-panel.png" "$xs_tmp/b.png"

# --- 640 x 480: cut off evenly, 80 left and right, 60 above and below --------------------------
x_start 640 480
game_start "$exe" "$run"
shot "$xs_tmp/c.png"
x_stop
crop "$xs_tmp/a.png" 640x480+192+144 "$xs_tmp/a-middle.png"
check "640x480: the middle of the panel, cut off evenly" same_image "$xs_tmp/a-middle.png" "$xs_tmp/c.png"

# --- 2560 x 1440: drawn at twice the size, centred; a real click --------------------------------
x_start 2560 1440
game_start "$exe" "$run"
shot "$xs_tmp/d.png"
check "2560x1440: one window covering the screen" only_window 2560 1440
check "2560x1440: panel 1600x1200 at 480,120, black around it" content_inside "$xs_tmp/d.png" 1600 1200 480 120
crop "$xs_tmp/d.png" 1600x1200+480+120 "$xs_tmp/d-panel.png"
convert "$xs_tmp/b.png" -sample 200% "$xs_tmp/b-doubled.png"
check "2560x1440: every game pixel a sharp 2x2 block of the 800x600 picture" \
  same_image "$xs_tmp/d-panel.png" "$xs_tmp/b-doubled.png"
# New Game (its button at 565, 8, 100 x 40 in the panel) starts level 1 and shows "Level 1"
# at 5, 2: the click must reach the game at half the screen's coordinates.
level_label=160x40+490+124
before=$(white_pixels "$xs_tmp/d.png" "$level_label")
xdotool mousemove --sync $((480 + 2 * 615)) $((120 + 2 * 28)) click 1
sleep 0.5
shot "$xs_tmp/d2.png"
after=$(white_pixels "$xs_tmp/d2.png" "$level_label")
echo "   white pixels where the level label shows: $before before, $after after the click"
check "a click on New Game at scale 2 starts the level" test "$after" -gt $((before + 20))
check "the game still runs after the click" game_running
x_stop

echo "$failures failed"
[ "$failures" -eq 0 ]
