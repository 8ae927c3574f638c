#!/usr/bin/env bash
# Installs a Debian package with apt into a fresh minimal Debian 12 (debootstrap, without
# recommended packages) and runs its commands there: the renderer on the demo pattern, and
# the program's start-up on Qt's offscreen screen, with the xcb screen's plugin checked for
# libraries it cannot find. Needs root and the network to the Debian mirror.
# Usage: scripts/lib/cleanroot.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
# shellcheck source=scripts/lib/freshroot.sh
source "$(dirname "$0")/freshroot.sh"

# shellcheck disable=SC2119 # no package besides minbase
base=$(freshroot_base)
root=$(freshroot_unpack "$base")
trap 'freshroot_remove "$root"' EXIT
mkdir -p "$root/srv"
cp "$deb" "$root/srv/"

freshroot_run "$root" /srv bash -s "$(basename "$deb")" <<'INSIDE'
set -euo pipefail
echo "== apt install ./$1 (no recommended packages)"
{ apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "./$1" >/tmp/apt.log; } ||
    { cat /tmp/apt.log >&2; exit 1; }
echo "== the commands in the clean root"
plectora-render --version
plectora --version
plectora-render --seed 1 --format wav /usr/share/doc/plectora/demo.pat /tmp/demo.wav
plectora-render /usr/share/doc/plectora/demo.pat /tmp/demo.mid
head -c 4 /tmp/demo.wav | grep -q RIFF
head -c 4 /tmp/demo.mid | grep -q MThd
ls -l /tmp/demo.wav /tmp/demo.mid
cp /usr/share/doc/plectora/demo.pat /tmp/pattern.pat
env QT_QPA_PLATFORM=offscreen PLECTORA_EXIT_AFTER_STARTUP=1 plectora 1 0 /tmp/sample.raw /tmp/pattern.pat
echo "the program started and ended on the offscreen screen"
xcb=/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so
if ldd "$xcb" | grep 'not found'; then
    echo "the xcb screen's plugin misses libraries" >&2
    exit 1
fi
echo "$xcb finds all its libraries"
INSIDE
