#!/usr/bin/env bash
# Installs what is missing, checks the includes against the layers, the formatting and the
# shell scripts, builds, and runs every test: the full suite, the core under AddressSanitizer
# and UndefinedBehaviorSanitizer, and a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

scripts/install-deps.sh

echo "== Layers, formatting and shell scripts"
scripts/check-layers.sh
scripts/check-format.sh
scripts/check-shell.sh

scripts/build.sh

echo "== Tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLECTORA_SANITIZE=ON \
  -DPLECTORA_GUI=OFF -DPLECTORA_TOOLS=OFF -DPLECTORA_BENCH=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Fuzzing"
scripts/fuzz.sh "${PLECTORA_FUZZ_SECONDS:-20}"
