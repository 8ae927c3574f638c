#!/usr/bin/env bash
# Start-up speed of the whole process under a private X server: from exec until the window
# has been painted and start-up has run (both programs quit there when
# PLECTORA_EXIT_AFTER_STARTUP=1), for build/plectora and for a bare Qt window with as many
# widgets (build/plectora-startup-peer). The two run in turns, pair by pair, both pinned to
# the same core (CORE, the last one by default), so that a change of the machine's load or of
# the core's speed falls on both; the figures are the medians of the runs and of the pairs'
# ratios.
# Usage: scripts/bench-startup.sh [BUILD_DIR [RUNS [CORE]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-21}
source scripts/lib/xvfb.sh
source scripts/lib/inturns.sh

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start
export PLECTORA_EXIT_AFTER_STARTUP=1

core=${3:-$(($(nproc) - 1))}

# shellcheck disable=SC2034 # both are handed to inturns by name
{
    program=(taskset -c "$core" "$build/plectora" 2 0 "$work/sample.raw" "$work/pattern.pat" 120)
    peer=(taskset -c "$core" "$build/plectora-startup-peer")
}
inturns "$runs" program peer >"$work/pairs"
awk -v runs="$runs" -v core="$core" \
    -v program="$(cut -d' ' -f1 "$work/pairs" | median)" \
    -v peer="$(cut -d' ' -f2 "$work/pairs" | median)" \
    -v ratio="$(awk '{ print $1 / $2 }' "$work/pairs" | median)" 'BEGIN {
    printf "%d pairs in turns, pinned to core %d; medians\n", runs, core
    printf "plectora:            %6.1f ms\n", program / 1000
    printf "bare window (peer):  %6.1f ms\n", peer / 1000
    printf "ratio of the pairs:  %6.2f (goal: at most 1.30, and plectora under 150 ms)\n", ratio
}'
