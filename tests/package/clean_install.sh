#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the package on a clean Debian system with apt, starts it from its menu entry, and
# purges it again; run as root.
#
#   clean_install.sh DEB [ROOT]
#
# ROOT is a Debian system to chroot into, made once with
#     debootstrap --variant=minbase bookworm ROOT http://deb.debian.org/debian
# (default: /tmp/kelvarn-clean-bookworm, made when missing). The run copies ROOT first, so the
# same clean system serves again. It needs network access to Debian's archive, which is why it
# is not part of scripts/test.sh.
set -euo pipefail
deb=${1:?usage: clean_install.sh DEB [ROOT]}
root=${2:-/tmp/kelvarn-clean-bookworm}
[ "$(id -u)" -eq 0 ] || { echo "clean install: run as root (chroot, apt-get)" >&2; exit 1; }
if [ ! -x "$root/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
sys=$(mktemp -d /tmp/kelvarn-clean.XXXXXX)
trap 'rm -rf -- "$sys"' EXIT
cp -a "$root/." "$sys/"
cp -- "$deb" "$sys/tmp/"
name=$(basename -- "$deb")

# The system's own files before and after, to see that the purge leaves nothing of the game.
list='find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /root -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/log \) -prune -o -print | sort'
# man-db, to read the page as a player would; it is there before the first look at the files.
chroot "$sys" /bin/sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq man-db >/dev/null'
chroot "$sys" /bin/sh -c "$list" >"$sys/tmp/before"

# The menu entry's command, as a desktop session runs it: through Debian's PATH for users, from
# the home folder. SDL's dummy drivers stand in for a display and a sound card.
cat >"$sys/tmp/start-menu-entry.sh" <<'EOF'
set -eu
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/kelvarn.desktop)
echo "== starting the menu entry's command: $exec_line"
cd
status=0
PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout 3 $exec_line || status=$?
# 124: still running when the time was up, as a game that started is.
echo "exit status $status after 3 s"
[ "$status" -eq 124 ]
EOF
chroot "$sys" /bin/sh -euc "
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq /tmp/$name >/tmp/apt-install.log
echo '== dpkg -L kelvarn'
dpkg -L kelvarn
echo '== libraries the game cannot find'
if ldd /usr/libexec/kelvarn/kelvarn | grep 'not found'; then exit 1; fi
echo none
useradd --create-home player
su player -c 'sh /tmp/start-menu-entry.sh'
echo '== the player folder'
ls /home/player/.local/share/kelvarn
echo '== man 6 kelvarn'
MANWIDTH=80 man 6 kelvarn | col -b >/tmp/man.txt
head -n 12 /tmp/man.txt
grep -q 'kelvarn - artillery' /tmp/man.txt
apt-get purge -y -qq kelvarn >/tmp/apt-purge.log
echo '== after purge: dpkg -s kelvarn'
dpkg -s kelvarn 2>&1 | head -n 1 || true
"
# apt's automatic removal takes the libraries it brought in for the game; then nothing may be
# left that came with it.
chroot "$sys" /bin/sh -c "apt-get autoremove -y -qq --purge >/dev/null; $list" >"$sys/tmp/after"
echo "== system files that came or went with the game (besides the player's home)"
# The user made for the run changes /etc and /run, which is not the game's doing.
changes=$({ diff "$sys/tmp/before" "$sys/tmp/after" || true; } | grep -E '^[<>]' |
    grep -v -e ' /home/player' -e ' /etc/' -e ' /run/adduser$' || true)
echo "${changes:-none}"
[ -z "$changes" ]
echo "== the player's own folder is kept"
ls -d "$sys/home/player/.local/share/kelvarn"
