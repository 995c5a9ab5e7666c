#!/usr/bin/env bash
# The real game with a hostile file beside it: what the player sees, how long the game takes to
# answer and how much memory it takes above the idle game. Level cases are answered after a
# click on New Game (Load Game and Yes for the saved game, Save Game and Yes for the save);
# sound library cases at start-up, timed from exec. The time runs until the game has written
# its cause line, right before it raises its box. Peak memory is the kernel's high-water mark
# (reset once the game is idle), less the idle game's resident size.
#   bench/measure_bad_files.sh [PATH/TO/build/game/kelvarn]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$(realpath "${1:-$root/build/game/kelvarn}")
game_dir=$(dirname "$exe")
. "$root/tests/e2e/preflight.sh" "bad-file measurement"
. "$root/tests/e2e/xsession.sh"

# A screen of 800 x 600, so that the game's panel fills it at scale 1: panel coordinates are
# screen coordinates. The board lies at 25, 140 in it; New Game, Load Game and Save Game on
# the top bar, Yes on the board.
press() { xdotool mousemove "$1" "$2" sleep 0.05 click 1; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
kb() { sed -n "s/^$2:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$1/status"; }
# The game answers with its message box, drawn in its own window, and with the line on stderr
# that it writes just before: the line is what is waited for.
await_box() {
  local i
  for i in $(seq 5000); do
    grep -q '^kelvarn: ' "$game_log" && return 0
    sleep 0.002
  done
  return 1
}
cause() { grep '^kelvarn: ' "$game_log" | tr '\n' ' ' || true; }
report() { # WHAT, MS, PEAK_KB
  printf '| %s | %s | %s ms | %s MB |\n' "$1" "$(cause)" "$2" "$(awk -v k="$3" 'BEGIN { printf "%.1f", k / 1024 }')"
}

# SDL shows its message box from a child process of the game: that goes first, by its id.
game_stop() {
  local child
  for child in $(pgrep -P "$game_pid" || true); do kill "$child" 2>/dev/null || true; done
  kill "$game_pid" 2>/dev/null || true
  game_wait 2 || { kill -9 "$game_pid" 2>/dev/null || true; game_wait 2 || true; }
}

# Every case on an X server of its own, so that no window of the last one can linger.
fresh_run() {
  x_stop
  x_start 800 600
  rm -rf "$xs_tmp/run"
  e2e_run_folder
  rm -f "$run/b0.qwe"
}

# A level file, the saved game or the save: MAKE builds the bad file in $run, then the clicks.
level_case() { # WHAT MAKE CLICKS...
  local what=$1 make=$2
  shift 2
  fresh_run
  $make
  game_start "$exe" "$run"
  sleep 0.5
  local idle
  idle=$(kb "$game_pid" VmRSS)
  echo 5 >"/proc/$game_pid/clear_refs" # the high-water mark starts again from here
  local t0 t1
  while [ $# -gt 2 ]; do press "$1" "$2"; shift 2; sleep 0.3; done
  t0=$(now_ms)
  press "$1" "$2"
  if await_box; then t1=$(now_ms); else t1=never; fi
  local peak
  peak=$(kb "$game_pid" VmHWM)
  [ "$t1" = never ] && report "$what" "no answer within 10 s" 0 ||
    report "$what" $((t1 - t0)) $((peak - idle))
  game_stop
}

# A sound library: the game is timed from exec to its message box; its memory against the idle
# game with the real library.
sound_case() { # WHAT MAKE
  fresh_run
  $2
  game_log="$xs_tmp/game.sound.log"
  local t0 t1
  t0=$(now_ms)
  (cd "$run" && SDL_AUDIODRIVER=dummy exec "$exe") >"$game_log" 2>&1 &
  game_pid=$!
  if await_box; then t1=$(now_ms); else t1=never; fi
  local peak
  peak=$(kb "$game_pid" VmHWM)
  [ "$t1" = never ] && report "$1" "no answer within 10 s" 0 ||
    report "$1" $((t1 - t0)) $((peak - idle_sound))
  game_stop
}

make_level_missing() { rm -f "$run/b1.qwe"; }
make_level_fifo() { rm -f "$run/b1.qwe"; mkfifo "$run/b1.qwe"; }
make_level_zero() { rm -f "$run/b1.qwe"; ln -s /dev/zero "$run/b1.qwe"; }
make_level_big() { { cat "$game_dir/b1.qwe"; head -c 200000000 /dev/zero | tr '\0' 'X'; } >"$run/b1.qwe"; }
make_level_socket() {
  rm -f "$run/b1.qwe"
  (cd "$run" && python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind("b1.qwe")')
}
make_saved_fifo() { mkfifo "$run/b0.qwe"; }
make_save_over_fifo() { mkfifo "$run/b0.qwe"; }
make_sound_missing() { rm -f "$run/sndfx.sdl"; }
make_sound_fifo() { rm -f "$run/sndfx.sdl"; mkfifo "$run/sndfx.sdl"; }
make_sound_zero() { rm -f "$run/sndfx.sdl"; ln -s /dev/zero "$run/sndfx.sdl"; }
make_sound_big() { # 200 MB at 4000 Hz: one sound, the header true to the size
  python3 - "$run/sndfx.sdl" <<'PY'
import struct, sys
n = 100 * 1000 * 1000
with open(sys.argv[1], "wb") as f:
    f.write(b"KVSL" + struct.pack("<HHI", 2, 1, 4000) + bytes([0]) + struct.pack("<I", n))
    block = bytes(range(256)) * 4096
    left = 2 * n
    while left:
        f.write(block[:min(left, len(block))]); left -= min(left, len(block))
PY
}
make_nothing() { :; }

# The idle game with the real library, as the base for the sound cases.
fresh_run
game_start "$exe" "$run"
sleep 0.5
idle_sound=$(kb "$game_pid" VmRSS)
game_stop
echo "idle game: $((idle_sound / 1024)) MB resident"

echo "| case | stderr | time to answer | peak memory above the idle game |"
echo "|---|---|---|---|"
level_case "b1.qwe missing (for comparison), New Game" make_level_missing 615 28
level_case "b1.qwe a FIFO, New Game" make_level_fifo 615 28
level_case "b1.qwe a link to /dev/zero, New Game" make_level_zero 615 28
level_case "b1.qwe of 200 MB, New Game" make_level_big 615 28
level_case "b1.qwe a socket, New Game" make_level_socket 615 28
level_case "b0.qwe a FIFO, Load Game, Yes" make_saved_fifo 714 52 338 359
level_case "b0.qwe a FIFO, New Game, Save Game, Yes" make_save_over_fifo 615 28 636 91 338 359
sound_case "sndfx.sdl missing (for comparison), start-up" make_sound_missing
sound_case "sndfx.sdl a FIFO, start-up" make_sound_fifo
sound_case "sndfx.sdl a link to /dev/zero, start-up" make_sound_zero
sound_case "sndfx.sdl of 200 MB at 4000 Hz, start-up" make_sound_big
