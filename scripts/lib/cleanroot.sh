#!/usr/bin/env bash
# Installs a Debian package with apt into a fresh minimal Debian 12 (debootstrap, without
# recommended packages) and runs its commands there: the renderer on the demo pattern, and
# the program's start-up on Qt's offscreen screen, with the xcb screen's plugin checked for
# libraries it cannot find. Needs root and the network.
# Usage: scripts/lib/cleanroot.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
echo "== debootstrap --variant=minbase bookworm"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { cat "$root.log" >&2; exit 1; }
rm -f "$root.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"

# In a private mount namespace, so that /proc goes when the script ends.
unshare --mount --propagation private bash -s "$root" "$(basename "$deb")" <<'INSIDE'
set -euo pipefail
root=$1
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
echo "== apt install ./$2 (no recommended packages)"
in_root sh -c "cd /tmp && apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends ./$2 >/tmp/apt.log" ||
    { cat "$root/tmp/apt.log" >&2; exit 1; }
echo "== the commands in the clean root"
in_root plectora-render --version
in_root plectora --version
in_root plectora-render --seed 1 --format wav /usr/share/doc/plectora/demo.pat /tmp/demo.wav
in_root plectora-render /usr/share/doc/plectora/demo.pat /tmp/demo.mid
head -c 4 "$root/tmp/demo.wav" | grep -q RIFF
head -c 4 "$root/tmp/demo.mid" | grep -q MThd
ls -l "$root/tmp/demo.wav" "$root/tmp/demo.mid" | sed "s#$root##"
cp "$root/usr/share/doc/plectora/demo.pat" "$root/tmp/pattern.pat"
in_root env QT_QPA_PLATFORM=offscreen PLECTORA_EXIT_AFTER_STARTUP=1 \
    plectora 1 0 /tmp/sample.raw /tmp/pattern.pat
echo "the program started and ended on the offscreen screen"
xcb=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so
if in_root ldd "$xcb" | grep 'not found'; then
    echo "the xcb screen's plugin misses libraries" >&2
    exit 1
fi
echo "$xcb finds all its libraries"
INSIDE
