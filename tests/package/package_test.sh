#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as Debian and a player would meet it.
#
#   package_test.sh DEB VERSION
#
# - lintian finds nothing on the .dsc, the .changes and the .deb at the pedantic level (a tag
#   that holds for a reason is overridden in debian/kelvarn.lintian-overrides, with its reason);
# - the control fields: name, version, section, and dependencies as dpkg-shlibdeps found them;
# - every file lies where Debian's policy puts it, and nothing else is in the package;
# - the menu entry, the metainfo and the manual page pass their own checks;
# - the package installs into and purges from a scratch dpkg database, leaving nothing;
# - the packaged launcher starts the packaged game with the player's own game folder.
set -euo pipefail

deb=${1:?usage: package_test.sh DEB VERSION}
version=${2:?usage: package_test.sh DEB VERSION}
deb=$(cd -- "$(dirname -- "$deb")" && pwd)/$(basename -- "$deb")

fail() {
    echo "package test: FAIL: $*" >&2
    exit 1
}
note() { echo "package test: $*"; }

for t in lintian dpkg-deb desktop-file-validate appstreamcli man; do
    command -v "$t" >/dev/null || fail "$t is missing (scripts/setup.sh installs it)"
done
arch=$(dpkg --print-architecture)
[ "$(basename -- "$deb")" = "kelvarn_${version}_$arch.deb" ] || fail "the package is named $(basename -- "$deb")"

tmp=$(mktemp -d /tmp/kelvarn-package.XXXXXX)
gpid=
cleanup() {
    if [ -n "$gpid" ]; then
        kill -KILL "$gpid" 2>/dev/null || true
        wait "$gpid" 2>/dev/null || true
    fi
    rm -rf -- "$tmp"
}
trap cleanup EXIT

# --- lintian ------------------------------------------------------------------------------------
# The source package (.dsc), the upload (.changes) and the binary package, at the pedantic level:
# any tag at all fails, an override in debian/kelvarn.lintian-overrides excepted (each with its
# reason). lintian warns that it runs as root; that is CI's own user, not a finding.
dsc=$(dirname -- "$deb")/kelvarn_$version.dsc
changes=$(dirname -- "$deb")/kelvarn_${version}_$(dpkg --print-architecture).changes
[ -f "$dsc" ] || fail "no source package $dsc beside the .deb"
[ -f "$changes" ] || fail "no $changes beside the .deb"
lintian_rc=0
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$dsc" "$changes" "$deb" \
    >"$tmp/lintian.log" 2>&1 || lintian_rc=$?
grep -v '^running with root privileges is not recommended!$' "$tmp/lintian.log" || true
[ "$lintian_rc" -eq 0 ] || fail "lintian reports the tags above (status $lintian_rc)"
note "lintian reports nothing on the .dsc, the .changes and the .deb, at the pedantic level"

# --- control fields -----------------------------------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kelvarn ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', not games"
depends=$(field Depends)
# The libraries the game links, each with a lower version bound as shlibs files give it.
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0; do
    grep -Eq "(^|, )${lib//+/\\+} \(>= [^)]+\)(,|$)" <<<"$depends" || fail "Depends lacks '$lib (>= ...)': $depends"
done
# The label font is the system's.
grep -Eq "(^|, )fonts-dejavu-core(,|$)" <<<"$depends" || fail "Depends lacks fonts-dejavu-core: $depends"
[ "$(field Maintainer)" = "The Kelvarn developers <kelvarn@users.noreply.invalid>" ] ||
    fail "Maintainer is '$(field Maintainer)'"
note "control fields are fine: Depends: $depends"

# --- the files ------------------------------------------------------------------------------------
expected=(
    usr/games/kelvarn
    usr/libexec/kelvarn/kelvarn
    usr/share/applications/kelvarn.desktop
    usr/share/doc/kelvarn/changelog.gz
    usr/share/doc/kelvarn/copyright
    usr/share/lintian/overrides/kelvarn
    usr/share/man/man6/kelvarn.6.gz
    usr/share/metainfo/kelvarn.game.kelvarn.metainfo.xml
    usr/share/games/kelvarn/sndfx.sdl
)
for n in 1 2 3 4 5 6 7 8 9 10; do expected+=("usr/share/games/kelvarn/b$n.qwe"); done
for size in 16 22 24 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/kelvarn.png"); done
dpkg-deb --contents "$deb" >"$tmp/contents"
# Every entry belongs to root; files are 644 and the two programs 755.
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$tmp/contents" || fail "entries above are not root's"
awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $1, $6 }' "$tmp/contents" | sort >"$tmp/files"
printf '%s\n' "${expected[@]}" | sort >"$tmp/expected"
if ! diff <(cut -d' ' -f2 "$tmp/files" | sort) "$tmp/expected" >"$tmp/files.diff"; then
    cat "$tmp/files.diff" >&2
    fail "the package's files differ from the expected list (< in the package, > missing)"
fi
while read -r mode path; do
    case $path in
    usr/games/kelvarn | usr/libexec/kelvarn/kelvarn) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
    esac
    [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
done <"$tmp/files"
note "every file is where it belongs, with its mode"

root="$tmp/root"
dpkg-deb --extract "$deb" "$root"
grep -qx 'Exec=kelvarn' "$root/usr/share/applications/kelvarn.desktop" || fail "the menu entry does not run kelvarn"
desktop-file-validate "$root/usr/share/applications/kelvarn.desktop" || fail "desktop-file-validate rejects the menu entry"
metainfo="$root/usr/share/metainfo/kelvarn.game.kelvarn.metainfo.xml"
# --pedantic shows every remark; only errors and warnings fail, and they make the exit code.
appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the packaged tree"
# The newest release in the metainfo is this version, on the day the change log gives it.
release=$(grep -m 1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo" || true)
changelog_day=$(zcat "$root/usr/share/doc/kelvarn/changelog.gz" | sed -n 's/^ -- .*  //p' | head -n 1)
changelog_day=$(date -u -d "$changelog_day" +%F)
[ "$release" = "<release version=\"$version\" date=\"$changelog_day\"" ] ||
    fail "the metainfo's newest release is '$release', not $version of $changelog_day"
if grep -q '@[A-Z_]*@' "$metainfo" "$root/usr/games/kelvarn"; then
    fail "a configure placeholder was left in the metainfo or the launcher"
fi

# The manual page: groff reads it without a warning, and it has its sections.
man_page="$root/usr/share/man/man6/kelvarn.6.gz"
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$man_page" >"$tmp/man.txt" 2>"$tmp/man.err" ||
    fail "man cannot show the page"
[ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err" >&2; fail "groff warns about the manual page"; }
for heading in NAME SYNOPSIS OPTIONS KEYS FILES; do
    grep -qx "$heading" "$tmp/man.txt" || fail "the manual page has no $heading section"
done
grep -q "/usr/share/games/kelvarn" "$tmp/man.txt" || fail "the manual page does not name the installed data folder"
grep -q "Kelvarn $version" "$tmp/man.txt" || fail "the manual page does not carry version $version"

zcat "$root/usr/share/doc/kelvarn/changelog.gz" | head -n 1 | grep -qx "kelvarn ($version) unstable; urgency=medium" ||
    fail "the package's change log does not start with version $version"
grep -q '^License: GPL-3.0+$' "$root/usr/share/doc/kelvarn/copyright" &&
    grep -q '^License: CC-BY-SA-4.0$' "$root/usr/share/doc/kelvarn/copyright" ||
    fail "the copyright notice lacks a licence"
note "menu entry, metainfo, manual page, change log and notice are fine"

# --- installing and purging -------------------------------------------------------------------
# A dpkg database of its own: the package's files land below it and must all go again. The
# dependencies are this machine's business, so they are not asked for here.
admin="$tmp/system"
mkdir -p "$admin/var/lib/dpkg/updates" "$admin/var/lib/dpkg/info"
: >"$admin/var/lib/dpkg/status"
dpkg --root="$admin" --force-depends --install "$deb" >"$tmp/dpkg.log" 2>&1 ||
    { cat "$tmp/dpkg.log" >&2; fail "dpkg cannot install the package"; }
[ -x "$admin/usr/games/kelvarn" ] || fail "dpkg did not install /usr/games/kelvarn"
dpkg --root="$admin" --force-depends --purge kelvarn >>"$tmp/dpkg.log" 2>&1 ||
    { cat "$tmp/dpkg.log" >&2; fail "dpkg cannot purge the package"; }
left=$(cd "$admin" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg' \
    -not -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "purging left behind: $left"
note "the package installs and purges without a trace"

# --- the packaged game starts -------------------------------------------------------------------
# No display is needed: SDL's dummy drivers run the whole start-up. The launcher must find the
# game and its data from where the package put them, and give the game the player's folder.
xdg="$tmp/player data"
mkdir -p "$tmp/home" "$tmp/elsewhere"
(cd "$tmp/elsewhere" && exec env HOME="$tmp/home" XDG_DATA_HOME="$xdg" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy "$root/usr/games/kelvarn") >"$tmp/game.log" 2>&1 &
gpid=$!
for _ in $(seq 100); do
    [ "$(readlink "/proc/$gpid/cwd" 2>/dev/null)" = "$xdg/kelvarn" ] && break
    sleep 0.1
done
sleep 1
if ! kill -0 "$gpid" 2>/dev/null || [ "$(readlink "/proc/$gpid/cwd" 2>/dev/null)" != "$xdg/kelvarn" ]; then
    cat "$tmp/game.log" >&2
    fail "the packaged game did not keep running in the player's folder $xdg/kelvarn"
fi
[ "$(readlink "/proc/$gpid/exe")" = "$root/usr/libexec/kelvarn/kelvarn" ] || fail "the launcher started $(readlink "/proc/$gpid/exe")"
for name in b1.qwe b10.qwe sndfx.sdl; do
    cmp -s "$root/usr/share/games/kelvarn/$name" "$xdg/kelvarn/$name" || fail "$name was not copied into the player's folder"
done
note "the packaged launcher starts the game in the player's folder"

# --- the packaged launcher tells its version --------------------------------------------------
want="kelvarn $version"
got=$(env HOME="$tmp/home" XDG_DATA_HOME="$tmp/no data" "$root/usr/games/kelvarn" --version | head -n 1) ||
    fail "/usr/games/kelvarn --version failed"
[ "$got" = "$want" ] || fail "/usr/games/kelvarn --version printed '$got', not '$want'"
[ ! -e "$tmp/no data" ] || fail "--version made a game folder"
note "the packaged launcher tells its version: $got"
note "passed"
