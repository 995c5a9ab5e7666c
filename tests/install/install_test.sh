#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs Kelvarn as a player would get it and plays the installed copy under Xvfb.
#
#   install_test.sh BUILD_DIR [BINDIR EXEDIR DATADIR SHAREDIR]   (install folders, relative to the prefix)
#
# - installs into a prefix whose path has spaces, and once more through DESTDIR;
# - checks the installed files and runs desktop-file-validate and appstreamcli on them;
# - starts the installed launcher from an unrelated current folder, starts a game and saves it:
#   b0.qwe must land in $XDG_DATA_HOME/kelvarn and nowhere else;
# - updates a level of the installation, moves it, starts it again through a link, and checks
#   that the launcher left the saved game and a level the player changed alone, and restored
#   what was missing or older than the installed file;
# - starts it with no usable XDG_DATA_HOME: the folder is then ~/.local/share/kelvarn.
# Exits 77 (skipped) when Xvfb is missing.
set -euo pipefail

build=${1:?usage: install_test.sh BUILD_DIR [BINDIR EXEDIR DATADIR SHAREDIR]}
bindir=${2:-bin}
exedir=${3:-libexec/kelvarn}
datadir=${4:-share/kelvarn}
share=${5:-share} # where the menu entry, icons, metainfo and manual page go
build=$(cd -- "$build" && pwd)

fail() {
    echo "install test: FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        import -window root "$build/install-test-failure.png" 2>/dev/null &&
            echo "install test: the screen is in $build/install-test-failure.png" >&2
    fi
    if [ -s "${tmp:-}/game.log" ]; then
        echo "install test: the game printed:" >&2
        cat "$tmp/game.log" >&2
    fi
    exit 1
}
note() { echo "install test: $*"; }

if ! command -v Xvfb >/dev/null; then
    echo "install test: SKIPPED: Xvfb is missing (apt-get install xvfb, or scripts/setup.sh)"
    exit 77
fi
for t in xdotool desktop-file-validate appstreamcli od; do
    command -v "$t" >/dev/null || fail "$t is missing (scripts/setup.sh installs it)"
done

tmp=$(mktemp -d /tmp/kelvarn-install.XXXXXX)
xpid=
gpid=
running() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"; }
stop_game() {
    [ -n "$gpid" ] || return 0
    kill -TERM "$gpid" 2>/dev/null || true
    for _ in $(seq 50); do
        running "$gpid" || break
        sleep 0.1
    done
    kill -KILL "$gpid" 2>/dev/null || true
    wait "$gpid" 2>/dev/null || true
    gpid=
}
cleanup() {
    stop_game
    if [ -n "$xpid" ]; then
        kill "$xpid" 2>/dev/null || true
        wait "$xpid" 2>/dev/null || true
    fi
    rm -rf -- "$tmp"
}
trap cleanup EXIT

# --- installing -------------------------------------------------------------------------------
prefix="$tmp/with space/usr"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install into '$prefix' failed"; }

launcher="$prefix/$bindir/kelvarn"
data="$prefix/$datadir"
[ -f "$launcher" ] && [ -x "$launcher" ] || fail "no launcher at $launcher"
[ -f "$prefix/$exedir/kelvarn" ] && [ -x "$prefix/$exedir/kelvarn" ] || fail "no game at $prefix/$exedir/kelvarn"
if grep -qF -e "$prefix" -e "$build" "$launcher"; then
    fail "the launcher names an absolute folder, so the installation cannot move"
fi
for name in b1.qwe b2.qwe b3.qwe b4.qwe b5.qwe b6.qwe b7.qwe b8.qwe b9.qwe b10.qwe sndfx.sdl; do
    cmp -s "$build/game/$name" "$data/$name" || fail "$datadir/$name is missing or differs from the build's"
    case $(stat -c %a "$data/$name") in
    644 | 444) ;;
    *) fail "$datadir/$name is installed with mode $(stat -c %a "$data/$name"), not as read-only data" ;;
    esac
done
[ ! -e "$data/b0.qwe" ] || fail "a saved game was installed as data"

# Each icon is a PNG of its own size (width and height sit in the IHDR chunk, bytes 16..23).
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/$share/icons/hicolor/${size}x$size/apps/kelvarn.png"
    [ -f "$icon" ] || fail "no $size px icon at $icon (is assets/icon.png there?)"
    read -r -a b <<<"$(od -An -tu1 -j12 -N12 "$icon")"
    [ "${b[0]} ${b[1]} ${b[2]} ${b[3]}" = "73 72 68 82" ] || fail "$icon is not a PNG"
    w=$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))
    h=$(((b[8] << 24) | (b[9] << 16) | (b[10] << 8) | b[11]))
    [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "the $size px icon is ${w}x$h"
done

desktop="$prefix/$share/applications/kelvarn.desktop"
metainfo="$prefix/$share/metainfo/kelvarn.game.kelvarn.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
# The tree check also finds the menu entry that the metainfo names as its launchable.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"
grep -qx 'Exec=kelvarn' "$desktop" && grep -qx 'Icon=kelvarn' "$desktop" ||
    fail "the menu entry does not start the launcher with its icon"
man_page="$prefix/$share/man/man6/kelvarn.6.gz"
MANWIDTH=200 man -l "$man_page" 2>/dev/null | grep -qF "$prefix/$datadir" ||
    fail "the manual page $man_page is missing or does not name the installed data folder"

# A distribution stages the files with DESTDIR: every one of them must land below it.
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr >"$tmp/stage.log" 2>&1 ||
    { cat "$tmp/stage.log" >&2; fail "cmake --install with DESTDIR failed"; }
[ -x "$tmp/stage/usr/$bindir/kelvarn" ] || fail "DESTDIR did not receive the launcher"
if grep -E '^-- (Installing|Up-to-date): ' "$tmp/stage.log" | grep -vF -- "-- Installing: $tmp/stage/usr/" |
    grep -vF -- "-- Up-to-date: $tmp/stage/usr/"; then
    fail "the lines above were installed outside DESTDIR"
fi
note "installed files and their validation are fine"

# --- playing the installed game ---------------------------------------------------------------
mkfifo "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 &
xpid=$!
read -r -t 20 display_number <"$tmp/displayfd" || { cat "$tmp/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$display_number"

mkdir -p "$tmp/elsewhere" "$tmp/home/bin"
xdg="$tmp/xdg data"
player="$xdg/kelvarn"

# start_game LAUNCHER [VAR=VALUE | -u VAR]...: runs the launcher from an unrelated folder with a
# home of its own, and waits for the game's window; sets the panel's place on screen (vx, vy,
# vw, vh: the largest 4:3 area of the window, centred).
start_game() {
    local exe=$1
    shift
    (cd "$tmp/elsewhere" && exec env HOME="$tmp/home" SDL_AUDIODRIVER=dummy "$@" "$exe") >"$tmp/game.log" 2>&1 &
    gpid=$!
    local wid=
    for _ in $(seq 200); do
        wid=$(xdotool search --onlyvisible --pid "$gpid" --name . 2>/dev/null | head -n 1) || true
        [ -n "$wid" ] && break
        running "$gpid" || fail "the game ended at start"
        sleep 0.1
    done
    [ -n "$wid" ] || fail "the game showed no window"
    local key value X=0 Y=0 WIDTH=0 HEIGHT=0
    while IFS='=' read -r key value; do
        case $key in
        X) X=$value ;; Y) Y=$value ;; WIDTH) WIDTH=$value ;; HEIGHT) HEIGHT=$value ;;
        esac
    done < <(xdotool getwindowgeometry --shell "$wid")
    [ "$WIDTH" -ge 800 ] && [ "$HEIGHT" -ge 600 ] || fail "the game's window is ${WIDTH}x$HEIGHT"
    if [ $((WIDTH * 600)) -le $((HEIGHT * 800)) ]; then
        vw=$WIDTH vh=$(((WIDTH * 1200 + 800) / 1600))
    else
        vh=$HEIGHT vw=$(((HEIGHT * 1600 + 600) / 1200))
    fi
    vx=$((X + (WIDTH - vw) / 2)) vy=$((Y + (HEIGHT - vh) / 2))
    sleep 0.5
}
click() { # a left click at panel point x, y: the screen pixel at its centre
    xdotool mousemove --sync $((vx + (2 * $1 + 1) * vw / 1600)) $((vy + (2 * $2 + 1) * vh / 1200))
    sleep 0.1
    xdotool click 1
    sleep 0.3
}
game_folder() { readlink "/proc/$gpid/cwd"; }

# An installed level two hours old, to be updated later by a package built an hour ago.
now=$(date +%s)
touch -d "@$((now - 7200))" "$data/b5.qwe"

# A wrong option: the game says so (status 2) and the launcher makes no game folder.
set +e
(cd "$tmp/elsewhere" && env HOME="$tmp/home" XDG_DATA_HOME="$xdg" "$launcher" --no-such-option) \
    >"$tmp/wrong.out" 2>"$tmp/wrong.err"
wrong_rc=$?
set -e
[ "$wrong_rc" -eq 2 ] || fail "a wrong option through the launcher ends with $wrong_rc, not 2"
grep -q "^kelvarn: " "$tmp/wrong.err" || fail "a wrong option is not told on stderr: $(cat "$tmp/wrong.err")"
[ ! -e "$xdg" ] || fail "a wrong option made $xdg"
note "a wrong option is refused before anything is made on disk"
start_game "$launcher" XDG_DATA_HOME="$xdg"
[ "$(game_folder)" = "$player" ] || fail "the game runs in '$(game_folder)', not in '$player'"
# New Game (level 1 starts at once), Save Game, then YES on the question panel on the board,
# which lies at 25, 140 in the panel.
click 615 28
sleep 0.5
click 636 91
sleep 0.5
click $((25 + 263 + 50)) $((140 + 199 + 20))
for _ in $(seq 100); do
    [ -s "$player/b0.qwe" ] && break
    sleep 0.1
done
[ -s "$player/b0.qwe" ] || fail "no saved game in $player after New Game, Save Game, YES"
sleep 0.3
stop_game

saved=$(find "$tmp" -name b0.qwe)
[ "$saved" = "$player/b0.qwe" ] || fail "saved games at: $saved"
lines=$(wc -l <"$player/b0.qwe")
first=$(head -n 1 "$player/b0.qwe" | tr -d '\r')
[ "$lines" -eq 31 ] && [ "$first" = "$(head -n 1 "$data/b1.qwe" | tr -d '\r')" ] ||
    fail "b0.qwe does not hold level 1's 31 lines: $lines lines, line 0 '$first'"
for name in b1.qwe b10.qwe sndfx.sdl; do
    cmp -s "$data/$name" "$player/$name" || fail "$name was not copied into $player"
done
note "the saved game is in the player's folder and nowhere else"

# The player's files before the second start: the saved game, a level they changed (newer than
# the installed one), a level older than the installed one, and two files gone.
cp -p "$player/b0.qwe" "$tmp/b0.before"
stamp=$(stat -c %Y "$data/b2.qwe")
printf 'a level the player made\r\n' >"$player/b2.qwe"
touch -d "@$((stamp + 3600))" "$player/b2.qwe"
printf 'an old copy\r\n' >"$player/b3.qwe"
touch -d "@$((stamp - 3600))" "$player/b3.qwe"
rm -- "$player/b4.qwe" "$player/sndfx.sdl"
# The update of the installation: older than the player's first start, newer than the level it
# replaces, so the player's copy must carry the installed file's time to be seen as old.
printf 'the updated level 5\r\n' >"$data/b5.qwe"
touch -d "@$((now - 3600))" "$data/b5.qwe"

# The installation moved to another prefix, and started through a link in ~/bin.
mv -- "$tmp/with space" "$tmp/moved 'here'"
prefix="$tmp/moved 'here'/usr"
launcher="$prefix/$bindir/kelvarn"
data="$prefix/$datadir"
ln -s -- "$launcher" "$tmp/home/bin/kelvarn"
start_game "$tmp/home/bin/kelvarn" XDG_DATA_HOME="$xdg"
[ "$(game_folder)" = "$player" ] || fail "the moved game runs in '$(game_folder)', not in '$player'"
stop_game
cmp -s "$tmp/b0.before" "$player/b0.qwe" || fail "the launcher changed b0.qwe"
[ "$(stat -c %Y "$tmp/b0.before")" = "$(stat -c %Y "$player/b0.qwe")" ] || fail "the launcher touched b0.qwe"
[ "$(cat "$player/b2.qwe")" = "$(printf 'a level the player made\r')" ] ||
    fail "the launcher replaced a level the player changed"
for name in b3.qwe b4.qwe b5.qwe sndfx.sdl; do
    cmp -s "$data/$name" "$player/$name" || fail "the launcher did not restore $name"
done
[ -w "$player/b4.qwe" ] || fail "the restored level is not the player's to change"
note "the launcher keeps the player's files and restores missing and old ones"

# The launcher hands its arguments to the game as they are; asked for the help or the version
# it starts the game where it stands and makes no game folder. A stand-in for the game prints
# where it runs and what it got.
cp -p -- "$prefix/$exedir/kelvarn" "$tmp/real-game"
printf '#!/bin/sh\npwd\nfor a in "$@"; do printf "[%%s]\\n" "$a"; done\n' >"$prefix/$exedir/kelvarn"
chmod 755 "$prefix/$exedir/kelvarn"
got=$(cd "$tmp/elsewhere" && XDG_DATA_HOME="$xdg" "$launcher" --scale integer 'two words' '*' '')
want=$(printf '%s\n' "$player" '[--scale]' '[integer]' '[two words]' '[*]' '[]')
[ "$got" = "$want" ] || fail "the launcher passed on: $(tr '\n' ' ' <<<"$got"), not: $(tr '\n' ' ' <<<"$want")"
for ask in --help -h --version; do
    got=$(cd "$tmp/elsewhere" && XDG_DATA_HOME="$tmp/unused" "$launcher" --mute "$ask")
    [ "$got" = "$(printf '%s\n' "$tmp/elsewhere" '[--mute]' "[$ask]")" ] || fail "with $ask the launcher ran: $(tr '\n' ' ' <<<"$got")"
    [ ! -e "$tmp/unused" ] || fail "with $ask the launcher made a game folder"
done
cp -p -- "$tmp/real-game" "$prefix/$exedir/kelvarn"
note "the launcher passes its arguments on, and --help and --version make no game folder"

# No usable XDG_DATA_HOME (a relative one is ignored): the folder is ~/.local/share/kelvarn.
start_game "$launcher" XDG_DATA_HOME=relative
home_player="$tmp/home/.local/share/kelvarn"
[ "$(game_folder)" = "$home_player" ] || fail "without XDG_DATA_HOME the game runs in '$(game_folder)'"
stop_game
[ ! -e "$tmp/elsewhere/relative" ] || fail "the launcher used a relative XDG_DATA_HOME"
cmp -s "$data/b6.qwe" "$home_player/b6.qwe" || fail "the levels were not copied into $home_player"
[ ! -e "$home_player/b0.qwe" ] || fail "a saved game appeared in a new player's folder"
note "without XDG_DATA_HOME the game lives in ~/.local/share/kelvarn"

note "passed"
