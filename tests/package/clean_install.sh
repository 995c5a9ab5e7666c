#!/usr/bin/env bash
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
chroot "$sys" /bin/sh -c 'apt-get update -qq'
chroot "$sys" /bin/sh -c "$list" >"$sys/tmp/before"

chroot "$sys" /bin/sh -euc "
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq /tmp/$name >/tmp/apt-install.log
echo '== dpkg -L kelvarn'
dpkg -L kelvarn
echo '== libraries the game cannot find'
ldd /usr/libexec/kelvarn/kelvarn | grep 'not found' || echo none
# The menu entry's command, as a desktop session runs it: through Debian's PATH for users.
exec_line=\$(sed -n 's/^Exec=//p' /usr/share/applications/kelvarn.desktop)
echo \"== starting the menu entry's command: \$exec_line\"
useradd --create-home player
su player -c \"cd / && PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 3 \$exec_line; echo exit status \\\$? after 3 s\"
echo '== the player folder'
ls /home/player/.local/share/kelvarn
apt-get purge -y -qq kelvarn >/tmp/apt-purge.log
echo '== after purge: dpkg -s kelvarn'
dpkg -s kelvarn 2>&1 | head -n 1 || true
"
# The packages apt brought in for the game stay: only the game's own files must be gone.
chroot "$sys" /bin/sh -c "apt-get autoremove -y -qq --purge >/dev/null; $list" >"$sys/tmp/after"
echo "== system files that came or went with the game (besides the player's home)"
# The user made for the run changes /etc and /run, which is not the game's doing.
changes=$({ diff "$sys/tmp/before" "$sys/tmp/after" || true; } | grep -E '^[<>]' |
    grep -v -e ' /home/player' -e ' /etc/' -e ' /run/adduser$' || true)
echo "${changes:-none}"
[ -z "$changes" ]
echo "== the player's own folder is kept"
ls -d "$sys/home/player/.local/share/kelvarn"
