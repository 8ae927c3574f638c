#!/usr/bin/env bash
# Installs what is missing, checks the includes against the layers, the formatting and the
# shell scripts, builds with warnings as errors, and runs every test: the full suite, the build
# with CMake's default generator and its install, the core under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short fuzzing run. Ends with
# each CTest pass's summary line; with CI set in the environment a skipped test fails the run.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

scripts/install-deps.sh

echo "== Layers, formatting and shell scripts"
scripts/check-layers.sh
scripts/check-format.sh
scripts/check-shell.sh

scripts/build.sh -DPLECTORA_WERROR=ON

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
# ctestpass NAME BUILD_FOLDER: runs the folder's tests, keeping the output for the summary.
ctestpass() {
  ctest --test-dir "$2" --output-on-failure -j "$jobs" | tee "$results/$1"
}

echo "== Tests"
ctestpass suite build

echo "== CMake's default generator, building only what is installed, then installing it"
scripts/build-routes.sh "$jobs"

echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLECTORA_SANITIZE=ON -DPLECTORA_WERROR=ON \
  -DPLECTORA_GUI=OFF -DPLECTORA_TOOLS=OFF -DPLECTORA_BENCH=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctestpass sanitizers build-asan

echo "== Fuzzing"
scripts/fuzz.sh "${PLECTORA_FUZZ_SECONDS:-20}"

echo "== Summary"
skipped=$(grep -h '(Skipped)$' "$results/sanitizers" "$results/suite" || true)
if [ -n "$skipped" ]; then
  echo "Skipped:"
  echo "$skipped"
fi
# CTest's own closing lines, the full suite's last.
echo "Core tests under the sanitizers:"
grep -h 'tests passed, ' "$results/sanitizers"
echo "Every test:"
grep -h 'tests passed, ' "$results/suite"
if [ -n "$skipped" ] && [ -n "${CI:-}" ]; then
  echo "test.sh: a test was skipped, which CI does not allow" >&2
  exit 1
fi
