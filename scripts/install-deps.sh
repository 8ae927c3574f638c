#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl1-mesa-dev libxcb1-dev fonts-liberation
  qt6-multimedia-dev pulseaudio pulseaudio-utils
  libsndfile1-dev
  lv2-dev libsoxr-dev liblilv-dev lilv-utils serdi jalv jackd2 libjack-jackd2-dev ardour
  libgtest-dev libgmock-dev libbenchmark-dev libstk-dev
  clang-14 libclang-rt-14-dev clang-format-14
  xvfb xdotool imagemagick openbox x11-utils sox time hyperfine
  python3 python3-mido strace eatmydata help2man dpkg-dev file
  lintian debootstrap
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
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
