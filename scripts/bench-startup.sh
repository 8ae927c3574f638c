#!/usr/bin/env bash
# Start-up speed of the whole process under a private X server: from exec until the window
# has been painted and start-up has run (both programs quit there when
# PLECTORA_EXIT_AFTER_STARTUP=1), the median of several runs, for build/plectora and for a
# bare Qt window with as many widgets (build/plectora-startup-peer).
# Usage: scripts/bench-startup.sh [BUILD_DIR [RUNS]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-21}
source scripts/lib/xvfb.sh

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start
export PLECTORA_EXIT_AFTER_STARTUP=1

micros() { echo "${EPOCHREALTIME/./}"; }

# median_us COMMAND...: runs it once to warm the caches, then RUNS times; prints the median
# in microseconds.
median_us() {
    "$@" >/dev/null 2>&1
    local times=() start i
    for ((i = 0; i < runs; i++)); do
        start=$(micros)
        "$@" >/dev/null 2>&1
        times+=($(($(micros) - start)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

program=$(median_us "$build/plectora" 2 0 "$work/sample.raw" "$work/pattern.pat" 120)
peer=$(median_us "$build/plectora-startup-peer")
awk -v program="$program" -v peer="$peer" -v runs="$runs" 'BEGIN {
    printf "median of %d runs\n", runs
    printf "plectora:            %6.1f ms\n", program / 1000
    printf "bare window (peer):  %6.1f ms\n", peer / 1000
    printf "ratio:               %6.2f (goal: at most 1.30, and plectora under 150 ms)\n",
        program / peer
}'
