#!/usr/bin/env bash
# The Debian package on a clean Debian 12 system, as an engineer gets it: a minimal bookworm
# root made with debootstrap, the package installed there with apt (which brings every
# dependency from the Debian mirror), then, as a user who cannot write to /usr, the menu
# entry's command started on the bundled T-girder example under a virtual display, F5
# pressed, the offer to save a copy of the read-only example accepted with the proposed
# name, and the screen photographed at the offer, at the save dialog and once the run is over. Checks: the copy holds forces and
# stress checks, the example and the program directory are unchanged.
#
#   sudo bash scripts/container-check.sh [PACKAGE.deb] [SCREENSHOT.png]
#
# Without a package it builds one (scripts/package.sh). Needs root (debootstrap, chroot and
# the mounts), debootstrap and the network; not part of CI. The pristine root is made once
# and kept as a tarball in ${LARKSPAN_DEBROOT_CACHE:-${XDG_CACHE_HOME:-~/.cache}/larkspan}
# (about 200 MB); every run unpacks it into a fresh root beside it and removes that root,
# mounts included, however the run ends.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ $(id -u) == 0 ]] || fail "run as root (debootstrap, chroot and mounts need it)"
command -v debootstrap > /dev/null || apt-get install -y debootstrap

deb=${1:-}
if [[ -z $deb ]]; then
    shopt -s nullglob
    debs=(build-package/larkspan_*.deb)
    shopt -u nullglob
    if [[ ${#debs[@]} == 0 ]]; then
        bash scripts/package.sh
        debs=(build-package/larkspan_*.deb)
    fi
    deb=${debs[0]}
fi
[[ -f $deb ]] || fail "no package $deb"
deb=$(realpath "$deb")
shot=$(realpath -m "${2:-build-package/container-f5.png}")

cache=${LARKSPAN_DEBROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/larkspan}
base=$cache/bookworm-minbase.tar
mkdir -p "$cache"
if [[ ! -f $base ]]; then
    echo "== making the pristine bookworm root (once)"
    fresh=$(mktemp -d "$cache/debootstrap.XXXXXX")
    debootstrap --variant=minbase bookworm "$fresh" http://deb.debian.org/debian
    tar -C "$fresh" -cf "$base.part" .
    mv "$base.part" "$base"
    rm -rf "$fresh"
fi

root=$(mktemp -d "$cache/root.XXXXXX")
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2> /dev/null || umount -l "${mounted[i]}" || true
    done
    # Nothing of the host may be mounted below the root when it is removed.
    if ! grep -q " $root/" /proc/mounts; then
        rm -rf "$root"
    else
        echo "left $root: still mounted below it" >&2
    fi
}
trap cleanup EXIT
tar -C "$root" -xf "$base"
# mktemp made the root (and the tarball's ".") rwx------: the users inside must enter it.
chmod 755 "$root"
mount_in() { # type source target [options]
    mkdir -p "$root/$3"
    mount -t "$1" ${4:+-o "$4"} "$2" "$root/$3"
    mounted+=("$root/$3")
}
mount_in proc proc /proc
mount_in sysfs sys /sys
mount_in tmpfs tmpfs /dev/shm mode=1777
mount_in devpts devpts /dev/pts newinstance,ptmxmode=0666
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

echo "== apt install ./$(basename "$deb") on the clean root"
cp "$deb" "$root/tmp/"
in_root apt-get update -q
in_root apt-get install -y -q "./tmp/$(basename "$deb")"
# The virtual display and the means to drive and photograph it are no part of the package.
in_root apt-get install -y -q --no-install-recommends xvfb xauth xdotool imagemagick sqlite3

example=/usr/share/larkspan/examples/tgirder30.vty
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/larkspan.desktop")
[[ $exec_line == 'larkspan %f' ]] || fail "the menu entry runs '$exec_line'"
command=${exec_line/\%f/$example}
in_root useradd --create-home --shell /bin/bash anna
in_root su anna -c "test ! -w /usr/lib/larkspan && test ! -w $example" ||
    fail "anna can write to the program directory or the example"
sums() { (cd "$root" && find usr/lib/larkspan usr/share/larkspan -type f -exec md5sum {} + | sort); }
before=$(sums)

# As anna: the menu entry's command under Xvfb; F5; Enter takes Yes in the offer of a copy,
# Enter again takes the proposed file name in the save dialog; then the computation runs and
# the window is photographed.
cat > "$root/tmp/f5.sh" << EOF
set -u
$command > /tmp/larkspan.log 2>&1 &
app=\$!
win=\$(xdotool search --sync --onlyvisible --name 'Larkspan' | head -1)
sleep 3
press() { # key: to the window that has the focus (the modal box or dialog when one is up)
    xdotool key --clearmodifiers "\$1"
    sleep 2
}
xdotool windowfocus --sync "\$win"
press F5
import -window root /tmp/f5-offer.png
press Return
import -window root /tmp/f5-save.png
press Return
# Forsel and Tendra: wait until the copy holds Tendra's stress checks (committed at its end),
# then for the compaction and the result page.
for _ in \$(seq 1 300); do
    n=\$(sqlite3 ~/tgirder30.vty "select count(*) from 持久状况应力验算表" 2> /dev/null)
    [[ \${n:-0} -gt 0 ]] && break
    sleep 1
done
sleep 3
import -window root /tmp/f5.png
kill \$app
wait \$app
exit 0
EOF
chmod 755 "$root/tmp/f5.sh"
echo "== as anna: $command, F5, save a copy, compute"
in_root su anna -c "cd ~ && xvfb-run -a -s '-screen 0 1280x900x24' bash /tmp/f5.sh" ||
    fail "the run under Xvfb failed: $(cat "$root/tmp/larkspan.log" 2> /dev/null)"
mkdir -p "$(dirname "$shot")"
cp "$root/tmp/f5.png" "$shot"
# The offer of a copy and the save dialog, beside it.
for step in offer save; do
    cp "$root/tmp/f5-$step.png" "${shot%.png}-$step.png"
done
echo "screenshots: $shot (after the run), ${shot%.png}-offer.png, ${shot%.png}-save.png"

copy=$root/home/anna/tgirder30.vty
[[ -f $copy ]] || fail "no copy of the example in anna's home: $(cat "$root/tmp/larkspan.log")"
forces=$(in_root sqlite3 /home/anna/tgirder30.vty 'select count(*) from 内力表')
checks=$(in_root sqlite3 /home/anna/tgirder30.vty 'select count(*) from 持久状况应力验算表')
[[ $forces -gt 0 && $checks -gt 0 ]] ||
    fail "the copy holds $forces force rows and $checks stress checks"
[[ $(sums) == "$before" ]] || fail "the program directory or the examples changed"
state=$(in_root su anna -c 'ls ~/.local/state/larkspan/1')
grep -q 'DR' <<< "$state" || fail "anna's working directory holds no DR: $state"
echo "clean bookworm root: installed with apt, anna computed a copy of the example" \
    "($forces force rows, $checks stress checks); program directory unchanged"
