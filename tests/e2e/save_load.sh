#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Save and load in the real game, as a player does it: New Game, build a wall, Save, Yes;
# Quit, Yes; start the game again, Load, Yes. The saved file and the screen must both show
# the wall that was built.
#   tests/e2e/save_load.sh PATH/TO/build/game/kelvarn
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
exe=$(cd "$(dirname "${1:?usage: save_load.sh PATH/TO/kelvarn}")" && pwd)/$(basename "$1")
game_dir=$(dirname "$exe")

. "$(dirname "${BASH_SOURCE[0]}")/preflight.sh" "save and load test"
. "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

# The game runs in a folder of its own, with what lies beside the real game and no saved game.
e2e_run_folder
rm -f "$run/b0.qwe"


# Map character at row R, column C (both from 1) of a level file.
map_at() { awk -v r="$2" -v c="$3" 'NR == r + 1 { sub(/\r$/, ""); print substr($0, c, 1) }' "$1"; }

# Where to build: an open ground cell of the player's half (rows 2 to 27, columns 3 to 24) with
# one of the player's walls to its left, so that the wall may go there. The computer aims at the
# player's cannons (shots scatter up to 39 px) or, when that scan takes none, at the first house
# (up to 49 px to the side, above it); the cell and its four neighbours are kept out of all of
# that, so that no shot can take the wall or change its shape while the test looks at it.
pick_cell() {
  awk '{ sub(/\r$/, "") } NR >= 2 && NR <= 31 { map[NR - 1] = $0 }
    END {
      n = 0
      for (r = 1; r <= 30; r++) for (c = 1; c <= 50; c++) {
        ch = substr(map[r], c, 1)
        if (ch == "2") { n++; r1[n] = r - 5; r2[n] = r + 5; c1[n] = c - 4; c2[n] = c + 4 }
        if (ch == "3" && !house) { house = 1; n++; r1[n] = r - 6; r2[n] = r + 1; c1[n] = c - 5; c2[n] = c + 4 }
      }
      for (r = 2; r <= 27; r++) for (c = 3; c <= 24; c++) {
        if (substr(map[r], c, 1) != "X" || substr(map[r], c - 1, 1) != "1") continue
        safe = 1
        for (k = 1; k <= n && safe; k++)
          for (d = 0; d < 5; d++) {
            rr = r + (d == 1) - (d == 2); cc = c + (d == 3) - (d == 4)
            if (rr >= r1[k] && rr <= r2[k] && cc >= c1[k] && cc <= c2[k]) safe = 0
          }
        if (safe) { print r, c; exit }
      }
    }' "$1"
}
row=""; col=""
read -r row col < <(pick_cell "$run/b1.qwe") || true
if [ -z "$row" ]; then
  # No levels built yet, or none with such a cell: a small level of the test's own, with a
  # walled cannon, a house and both gold houses.
  echo "   (using a level of the test's own as b1.qwe)"
  awk 'BEGIN {
    for (r = 1; r <= 30; r++) { row[r] = ""; for (c = 1; c <= 50; c++) row[r] = row[r] "X" }
    row[5] = "XX1111" substr(row[5], 7); row[6] = "XX1221" substr(row[6], 7)
    row[7] = "XX1221" substr(row[7], 7); row[8] = "XX1111" substr(row[8], 7)
    row[20] = "XXX3" substr(row[20], 5); row[15] = "XXXXP" substr(row[15], 6)
    row[12] = "XXXXXXXXXXXX1" substr(row[12], 14)
    row[15] = substr(row[15], 1, 44) "G" substr(row[15], 46); row[16] = substr(row[16], 1, 44) "C" substr(row[16], 46)
    printf "1\r\n"; for (r = 1; r <= 30; r++) printf "%s\r\n", row[r]
  }' >"$run/b1.qwe"
  read -r row col < <(pick_cell "$run/b1.qwe")
fi
echo "   building at row $row, column $col"

# Screen 1024 x 768: the 800 x 600 panel fills it, each panel pixel 1.28 screen pixels wide; the
# board lies at 25, 140 within the panel.
fit_view 1024 768
at() { xdotool mousemove --sync "$(panel_x "$1")" "$(panel_y "$2")"; }
press() { at "$1" "$2"; sleep 0.05; xdotool click 1; sleep 0.3; }
cell_x() { echo $((25 + 15 * ($1 - 1))); }
cell_y() { echo $((140 + 12 * ($1 - 1))); }
new_game() { press 615 28; }   # buttnew at 565, 8 (100 x 40)
load_game() { press 714 52; }  # buttload at 664, 32
save_game() { press 636 91; }  # buttsave at 586, 71
quit_game() { press 735 116; } # buttquit at 685, 96
wall_tool() { press 65 116; }  # buttwall at 15, 96
answer_yes() { press 338 359; } # buttyes at 263, 199 on the board
# Parks the mouse (and with it the cursor marker) on a cell far from the one under test.
park() { at $(($(cell_x 2) + 7)) $(($(cell_y 29) + 6)); sleep 0.2; }
# The part of the cell's tile that no neighbouring tile overlaps (tiles are 15 high, 12 apart).
# (One panel pixel in from each side: at a fractional scale the edge pixels mix with the neighbours.)
cell_crop() { convert "$1" -crop "$(panel_rect 13 7 $(($(cell_x "$col") + 1)) $(($(cell_y "$row") + 4)))" +repage "$2"; }
differ() { local n; n=$(compare -metric AE "$1" "$2" null: 2>&1 || true); [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -gt 0 ]; }
is_level_file() { # 31 lines, each ended by CRLF; rows of 50 map characters
  [ "$(wc -l <"$1")" -eq 31 ] && [ "$(grep -c $'\r$' "$1")" -eq 31 ] &&
    [ "$(awk 'NR > 1 { sub(/\r$/, ""); if (length($0) != 50) bad++ } END { print bad + 0 }' "$1")" -eq 0 ]
}

# --- first run: New Game, build, Save, Quit -------------------------------------------------
x_start 1024 768
game_start "$exe" "$run"
new_game
# The computer's first firing window opens 0.2 s into the level and lasts 5 s; build after it,
# so that no shot of its can take the new wall before it is saved.
sleep 5.5
park
shot "$xs_tmp/before.png"
wall_tool
target_x=$(($(cell_x "$col") + 7)); target_y=$(($(cell_y "$row") + 6))
press "$target_x" "$target_y"
park
shot "$xs_tmp/built.png"
cell_crop "$xs_tmp/before.png" "$xs_tmp/cell-before.png"
cell_crop "$xs_tmp/built.png" "$xs_tmp/cell-built.png"
check "the click beside the wall changed that cell on screen" differ "$xs_tmp/cell-before.png" "$xs_tmp/cell-built.png"

save_game
answer_yes
check "Save, Yes wrote b0.qwe" test -f "$run/b0.qwe"
if [ -f "$run/b0.qwe" ]; then
  check "b0.qwe holds the built wall" test "$(map_at "$run/b0.qwe" "$row" "$col")" = 1
  check "b0.qwe is a level file (31 CRLF lines of the map)" is_level_file "$run/b0.qwe"
  check "b0.qwe keeps the level number 1" test "$(head -1 "$run/b0.qwe")" = $'1\r'
fi
check "no temporary file is left beside it" test ! -e "$run/b0.qwe.tmp"
check "the game runs on after saving" game_running

quit_game
answer_yes
if game_wait 3; then
  check "Quit, Yes ends the game with exit status 0 (got $game_status)" test "$game_status" = 0
else
  bad "Quit, Yes did not end the game within 3 s"
fi
check "the save on quitting still holds the wall" test "$(map_at "$run/b0.qwe" "$row" "$col")" = 1
x_stop

# --- second run: Load ------------------------------------------------------------------------
x_start 1024 768
game_start "$exe" "$run"
load_game
answer_yes
park
shot "$xs_tmp/loaded.png"
cell_crop "$xs_tmp/loaded.png" "$xs_tmp/cell-loaded.png"
check "after Load, Yes the board shows the built wall" same_image "$xs_tmp/cell-built.png" "$xs_tmp/cell-loaded.png"
check "the game runs the loaded level" game_running
x_stop

# --- every level these runs played was recorded, and each recording plays back as it went ------
replays=("$run"/replays/*.replay)
check "the runs left recordings of the levels they played" test -e "${replays[0]}"
for r in "${replays[@]}"; do
  [ -e "$r" ] || continue
  check "$(basename "$r") plays back as recorded" "$exe" --replay "$r" --verify
done

echo "$failures failed"
[ "$failures" -eq 0 ]
