#!/usr/bin/env bash
# Configures the release tree in build/ and builds it, or only the targets named.
# Usage: scripts/build.sh [-DOPTION=VALUE...] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
options=()
targets=()
for arg in "$@"; do
  case $arg in
  -D*) options+=("$arg") ;;
  *) targets+=("$arg") ;;
  esac
done
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
[ ${#targets[@]} -eq 0 ] || targets=(--target "${targets[@]}")
cmake --build build "${targets[@]}"
