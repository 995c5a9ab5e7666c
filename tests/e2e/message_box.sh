#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's message boxes in the real window, on an X server without core fonts (its font path
# an empty folder: only the server's built-in "fixed" and "cursor", as on a machine without
# xfonts-base), where a box of the desktop's own could not be drawn:
#   - a broken b1.qwe and New Game: the file error in the game's window, Return closes it;
#   - a save that fails (b0.qwe a folder) while a level runs: the computer plays on behind the
#     open box, Escape closes the box and not the game;
#   - no sndfx.sdl: one box at start-up, then New Game, a tool and the help work, silently;
#   - no display at all: one line on stderr and a non-zero exit within a second.
#   tests/e2e/message_box.sh PATH/TO/build/game/kelvarn
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
exe=$(cd "$(dirname "${1:?usage: message_box.sh PATH/TO/kelvarn}")" && pwd)/$(basename "$1")
game_dir=$(dirname "$exe")

. "$(dirname "${BASH_SOURCE[0]}")/preflight.sh" "message box test"
. "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

crop() { convert "$1" -crop "$2" +repage "$3"; }
differ() { ! same_image "$1" "$2"; }
bright_pixels() { # near white, as the box's text
  convert "$1" -crop "$2" +repage -depth 8 txt:- | sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    awk '$1 > 220 && $2 > 220 && $3 > 210 { n++ } END { print n + 0 }'
}
white_pixels() { convert "$1" -crop "$2" +repage -depth 8 txt:- | grep -c '#FFFFFF' || true; }
one_window() { # the game shows no window but its own: no box of the desktop's beside it
  local n
  n=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -c . || true)
  [ "$n" -eq 1 ] || { echo "   $n visible windows"; return 1; }
}

# At 1024 x 768 the panel fills the screen (each panel pixel 1.28 screen pixels), the 440 x 170
# box in its middle; places below are in panel pixels, mapped to the screen.
fit_view 1024 768
click_panel() { xdotool mousemove --sync "$(panel_x "$1")" "$(panel_y "$2")" click 1; sleep 0.4; }
box_area=$(panel_rect 440 170 180 215)
box_fixed=$(panel_rect 416 28 192 223) # its caption band
box_ok=$(panel_rect 100 40 350 333)    # its OK button
level_label=$(panel_rect 104 21 1 1)
board=$(panel_rect 750 365 25 140)     # the board, where the computer builds and fires

fonts=$xs_tmp/no-core-fonts
mkdir -p "$fonts"
export XVFB_ARGS="-fp $fonts"

# --- a broken level file -----------------------------------------------------------------------
e2e_run_folder
printf '1\r\nnot a level\r\n' >"$run/b1.qwe"
x_start 1024 768
game_start "$exe" "$run"
shot "$xs_tmp/start.png"
click_panel 615 28 # New Game
shot "$xs_tmp/file-error.png"
crop "$xs_tmp/start.png" "$box_area" "$xs_tmp/start-box.png"
crop "$xs_tmp/file-error.png" "$box_area" "$xs_tmp/file-error-box.png"
crop "$xs_tmp/file-error.png" "$box_fixed" "$xs_tmp/ref-caption.png"
crop "$xs_tmp/file-error.png" "$box_ok" "$xs_tmp/ref-ok.png"
check "the file error shows in the middle of the game's window" differ "$xs_tmp/start-box.png" "$xs_tmp/file-error-box.png"
check "no other window shows it" one_window
check "its text is drawn" test "$(bright_pixels "$xs_tmp/file-error.png" "$(panel_rect 400 64 200 259)")" -gt 100
xdotool key Return
sleep 0.3
shot "$xs_tmp/after-return.png"
check "Return closes it and leaves the screen as it was" same_image "$xs_tmp/start.png" "$xs_tmp/after-return.png"
check "the game goes on" game_running
x_stop

# --- a save that fails while the computer plays ------------------------------------------------
e2e_run_folder
[ -f "$run/b1.qwe" ] || { echo "FAIL: no b1.qwe beside the game"; exit 1; }
mkdir "$run/b0.qwe"
x_start 1024 768
game_start "$exe" "$run"
shot "$xs_tmp/save-0.png" # the window is up and drawn before the first click
click_panel 615 28 # New Game
shot "$xs_tmp/save-level.png"
check "New Game starts the level" \
  test "$(white_pixels "$xs_tmp/save-level.png" "$level_label")" -gt $(($(white_pixels "$xs_tmp/save-0.png" "$level_label") + 20))
click_panel 636 91 # Save Game
click_panel 338 359 # Yes
shot "$xs_tmp/save-1.png"
crop "$xs_tmp/save-1.png" "$box_fixed" "$xs_tmp/save-caption.png"
crop "$xs_tmp/save-1.png" "$box_ok" "$xs_tmp/save-ok.png"
check "the save error shows in the game's window" same_image "$xs_tmp/ref-caption.png" "$xs_tmp/save-caption.png"
check "with its OK button" same_image "$xs_tmp/ref-ok.png" "$xs_tmp/save-ok.png"
check "no other window shows it" one_window
crop "$xs_tmp/save-1.png" "$board" "$xs_tmp/board-1.png"
changed=""
for _ in $(seq 100); do # the computer builds, and fires in one window of 5 s in every 20
  sleep 0.25
  import -window root "$xs_tmp/save-2.png"
  crop "$xs_tmp/save-2.png" "$board" "$xs_tmp/board-2.png"
  if differ "$xs_tmp/board-1.png" "$xs_tmp/board-2.png"; then changed=yes; break; fi
done
check "the computer plays on behind the open box" test -n "$changed"
crop "$xs_tmp/save-2.png" "$box_ok" "$xs_tmp/save-ok-2.png"
check "the box stays open meanwhile" same_image "$xs_tmp/ref-ok.png" "$xs_tmp/save-ok-2.png"
xdotool key Escape
sleep 0.4
check "Escape closes the box and not the game" game_running
shot "$xs_tmp/save-closed.png"
crop "$xs_tmp/save-closed.png" "$box_ok" "$xs_tmp/save-ok-3.png"
check "the box is gone" differ "$xs_tmp/ref-ok.png" "$xs_tmp/save-ok-3.png"
xdotool key Escape
if game_wait 3; then
  check "then Escape ends the game (status $game_status)" test "$game_status" = 0
else
  bad "the second Escape did not end the game"
fi
x_stop

# --- no sound library ---------------------------------------------------------------------------
e2e_run_folder
rm -f "$run/sndfx.sdl"
x_start 1024 768
game_start "$exe" "$run"
shot "$xs_tmp/nosound-1.png"
crop "$xs_tmp/nosound-1.png" "$box_ok" "$xs_tmp/nosound-ok.png"
check "without sndfx.sdl a box shows at start-up" same_image "$xs_tmp/ref-ok.png" "$xs_tmp/nosound-ok.png"
xdotool key Return
sleep 0.3
before=$(white_pixels "$xs_tmp/nosound-1.png" "$level_label")
click_panel 615 28 # New Game
shot "$xs_tmp/nosound-2.png"
check "New Game starts level 1" test "$(white_pixels "$xs_tmp/nosound-2.png" "$level_label")" -gt $((before + 20))
click_panel 75 116 # Wall
shot "$xs_tmp/nosound-3.png"
check "the Wall tool can be chosen" differ "$xs_tmp/nosound-2.png" "$xs_tmp/nosound-3.png"
click_panel 777 22 # "?"
shot "$xs_tmp/nosound-help.png"
crop "$xs_tmp/nosound-help.png" "$box_area" "$xs_tmp/nosound-help-middle.png"
crop "$xs_tmp/nosound-3.png" "$box_area" "$xs_tmp/nosound-3-middle.png"
check "\"?\" opens the help" differ "$xs_tmp/nosound-3-middle.png" "$xs_tmp/nosound-help-middle.png"
click_panel 396 300 # on the help: closes it
shot "$xs_tmp/nosound-4.png"
crop "$xs_tmp/nosound-4.png" "$box_ok" "$xs_tmp/nosound-ok-4.png"
check "no further box" differ "$xs_tmp/ref-ok.png" "$xs_tmp/nosound-ok-4.png"
check "the game still runs" game_running
x_stop

# --- no display ---------------------------------------------------------------------------------
n=99
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
runtime=$xs_tmp/runtime # a session's own runtime folder, as a desktop gives one
mkdir -m 700 "$runtime"
start_ns=$(date +%s%N)
set +e
(cd "$game_dir" && env -u WAYLAND_DISPLAY DISPLAY=":$n" XDG_RUNTIME_DIR="$runtime" SDL_AUDIODRIVER=dummy \
  timeout 5 "$exe") >"$xs_tmp/nodisplay.out" 2>"$xs_tmp/nodisplay.err"
status=$?
set -e
ms=$((($(date +%s%N) - start_ns) / 1000000))
echo "   DISPLAY=:$n: status $status after $ms ms; stderr: $(cat "$xs_tmp/nodisplay.err")"
check "with no display the game exits with a failure status" test "$status" -ne 0 -a "$status" -ne 124
check "within a second" test "$ms" -lt 1000
check "saying so in one line on stderr" test "$(grep -c . "$xs_tmp/nodisplay.err")" = 1 -a \
  "$(grep -c '^kelvarn: ' "$xs_tmp/nodisplay.err")" = 1

echo "$failures failed"
[ "$failures" -eq 0 ]
