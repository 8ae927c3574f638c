#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libgl1-mesa-dev libxcb1-dev fonts-liberation
  libpulse-dev pulseaudio pulseaudio-utils pipewire pipewire-bin wireplumber pipewire-pulse
  libsndfile1-dev
  lv2-dev libsoxr-dev libserd-dev liblilv-dev lilv-utils serdi sordi jalv jackd2 libjack-jackd2-dev ardour
  libgtest-dev libgmock-dev libbenchmark-dev libstk-dev
  clang-14 libclang-rt-14-dev llvm-14 clang-format-14 shellcheck
  xvfb xdotool imagemagick openbox x11-utils sox time
  python3 python3-mido strace eatmydata help2man dpkg-dev file
  lintian debootstrap
  librsvg2-bin desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin
  dbus at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}"
# Waits for another apt on this machine rather than failing.
apt=(apt-get -o DPkg::Lock::Timeout=600)
"${as_root[@]}" "${apt[@]}" update -qq
# dpkg's account of each package goes to a log, shown only when the installation fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends \
  "${missing[@]}" >"$log" || { cat "$log"; exit 1; }
