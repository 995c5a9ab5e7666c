# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts: a private X server (Xvfb) and the real game in it,
# driven with xdotool and read back with ImageMagick screenshots.
#   x_start W H          start Xvfb on a free display (-displayfd), set DISPLAY; $XVFB_ARGS
#                        (if set) are handed to Xvfb as well
#   game_start EXE DIR [ARGS...]
#                        start the game with DIR as its current folder; waits for its first frame.
#                        Its settings live in $xs_config (a folder of the run unless set), its
#                        sound goes to $xs_audio_file when set (SDL's disk driver), else nowhere
#   shot FILE            screenshot of the whole screen, once the picture has settled
#   game_running         exit 0 while the game runs
#   game_wait SECONDS    wait for the game to end; its exit status in $game_status
#   x_stop               end the game (if still running) and the X server
#   fit_view W H         where the game shows its 800 x 600 panel on a W x H screen (the largest
#                        4:3 area, centred): sets view_x, view_y, view_w, view_h
#   panel_x X, panel_y Y the screen pixel showing panel pixel X, Y (at its centre)
#   panel_rect W H X Y   the screen rectangle showing that panel rectangle, as WxH+X+Y
# Every run has its own temporary folder ($xs_tmp) and display, so runs can go in parallel;
# KEEP_E2E=1 keeps the folder with its screenshots and logs.

fit_view() {
  local w=$1 h=$2
  if [ $((w * 600)) -le $((h * 800)) ]; then
    view_w=$w view_h=$(((w * 1200 + 800) / 1600))
  else
    view_h=$h view_w=$(((h * 1600 + 600) / 1200))
  fi
  view_x=$(((w - view_w) / 2)) view_y=$(((h - view_h) / 2))
}
panel_x() { echo $((view_x + (2 * $1 + 1) * view_w / 1600)); }
panel_y() { echo $((view_y + (2 * $1 + 1) * view_h / 1200)); }
panel_rect() {
  local x0=$((view_x + $3 * view_w / 800)) y0=$((view_y + $4 * view_h / 600))
  local x1=$((view_x + (($3 + $1) * view_w + 799) / 800)) y1=$((view_y + (($4 + $2) * view_h + 599) / 600))
  echo "$((x1 - x0))x$((y1 - y0))+$x0+$y0"
}

# The game's own folder for this run ($run), holding what lies beside the real game.
e2e_run_folder() {
  run=$xs_tmp/run
  mkdir -p "$run"
  cp "$game_dir/sndfx.sdl" "$run/"
  cp "$game_dir"/b*.qwe "$run/" 2>/dev/null || true
}

xs_tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelvarn-e2e.XXXXXX")
xs_xpid=""
game_pid=""
game_status=""
game_log=""

xs_cleanup() {
  x_stop
  if [ -n "${KEEP_E2E:-}" ]; then echo "screenshots and logs kept in $xs_tmp"; else rm -rf "$xs_tmp"; fi
}
trap xs_cleanup EXIT

x_start() {
  local w=$1 h=$2 numfile="$xs_tmp/display.$1x$2"
  : >"$numfile"
  # shellcheck disable=SC2086 # XVFB_ARGS is a list of arguments
  Xvfb -displayfd 3 -screen 0 "${w}x${h}x24" -nolisten tcp -noreset ${XVFB_ARGS:-} 3>"$numfile" >"$xs_tmp/xvfb.log" 2>&1 &
  xs_xpid=$!
  local i
  for i in $(seq 100); do
    if grep -q '[0-9]' "$numfile"; then break; fi
    kill -0 "$xs_xpid" 2>/dev/null || { cat "$xs_tmp/xvfb.log" >&2; echo "Xvfb did not start" >&2; return 1; }
    sleep 0.05
  done
  grep -q '[0-9]' "$numfile" || { echo "Xvfb gave no display number" >&2; return 1; }
  export DISPLAY=":$(tr -dc 0-9 <"$numfile")"
}

game_running() {
  [ -n "$game_pid" ] && [ -r "/proc/$game_pid/status" ] && ! grep -qs '^State:[[:space:]]*Z' "/proc/$game_pid/status"
}

game_start() {
  local exe=$1 dir=$2
  shift 2
  game_log="$xs_tmp/game.$DISPLAY.log"
  # Never the player's own settings: each run has a config folder of its own.
  local config=${xs_config:-$xs_tmp/config} driver=dummy
  [ -z "${xs_audio_file:-}" ] || driver=disk
  (cd "$dir" && KELVARN_STARTUP_REPORT=1 XDG_CONFIG_HOME=$config SDL_AUDIODRIVER=$driver \
    SDL_DISKAUDIOFILE=${xs_audio_file:-} exec "$exe" "$@") >"$game_log" 2>&1 &
  game_pid=$!
  game_status=""
  local i
  for i in $(seq 200); do
    if grep -q '^startup-to-first-frame-ms ' "$game_log"; then return 0; fi
    game_running || { cat "$game_log" >&2; echo "the game ended while starting" >&2; return 1; }
    sleep 0.05
  done
  cat "$game_log" >&2
  echo "no first frame within 10 s" >&2
  return 1
}

# The game's start-up time from its own report.
game_startup_ms() { sed -n 's/^startup-to-first-frame-ms //p' "$game_log" | head -1; }

same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }

shot() {
  # Two equal screenshots in a row: the frame on screen is complete.
  local prev="$xs_tmp/prev.png" i
  import -window root "$prev"
  for i in $(seq 20); do
    sleep 0.1
    import -window root "$1"
    if same_image "$prev" "$1"; then return 0; fi
    cp "$1" "$prev"
  done
  echo "the screen did not settle" >&2
  return 1
}

game_wait() {
  local i limit=$(( $1 * 20 ))
  for i in $(seq "$limit"); do
    game_running || break
    sleep 0.05
  done
  if game_running; then return 1; fi
  set +e
  wait "$game_pid"
  game_status=$?
  set -e
  game_pid=""
}

x_stop() {
  if game_running; then
    kill "$game_pid" 2>/dev/null || true
    game_wait 2 || kill -9 "$game_pid" 2>/dev/null || true
  fi
  game_pid=""
  if [ -n "$xs_xpid" ]; then
    kill "$xs_xpid" 2>/dev/null || true
    wait "$xs_xpid" 2>/dev/null || true
    xs_xpid=""
  fi
}
