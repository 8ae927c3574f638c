#!/usr/bin/env bash
# Start-up speed of the whole process under a private X server: from exec until the window
# has been painted and start-up has run (both programs quit there when
# PLECTORA_EXIT_AFTER_STARTUP=1), for build/plectora and for a bare Qt window with as many
# widgets (build/plectora-startup-peer). The two run in turns, pair by pair, pinned with the
# X server to one core (CORE, the last one by default), so that a change of the machine's load
# or of the core's speed falls on both, and the server's share of a start-up is done on the
# same core for both; the figures are the medians of the runs and of the pairs' ratios. Then
# the memory each holds once it has started and sits idle (resident set, VmRSS), a few runs
# of each in turns, medians.
# Usage: scripts/bench-startup.sh [BUILD_DIR [RUNS [CORE]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-21}
core=${3:-$(($(nproc) - 1))}
taskset -cp "$core" $$ >/dev/null
source scripts/lib/xvfb.sh
source scripts/lib/inturns.sh

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start
[ "$(taskset -cp "$XVFB_PID" | sed 's/.*: //')" = "$core" ] || fail "Xvfb runs outside core $core"
export PLECTORA_EXIT_AFTER_STARTUP=1

# shellcheck disable=SC2034 # both are handed to inturns by name
{
    program=("$build/plectora" 2 0 "$work/sample.raw" "$work/pattern.pat" 120)
    peer=("$build/plectora-startup-peer")
}
inturns "$runs" program peer >"$work/pairs"

# idle_kib TITLE COMMAND...: starts it, waits for its window and two seconds more, and prints
# its resident memory in KiB.
idle_kib() {
    local title=$1 pid
    shift
    "$@" >/dev/null 2>&1 &
    pid=$!
    x_window "$title" >/dev/null || fail "no window titled $title"
    sleep 2
    awk '/^VmRSS:/ { print $2 }' /proc/"$pid"/status
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}
unset PLECTORA_EXIT_AFTER_STARTUP
for ((i = 0; i < 3; i++)); do
    echo "$(idle_kib "$X_MAINTITLE" "${program[@]}") $(idle_kib "Startup peer" "${peer[@]}")"
done >"$work/memory"

awk -v runs="$runs" -v core="$core" \
    -v program="$(cut -d' ' -f1 "$work/pairs" | median)" \
    -v peer="$(cut -d' ' -f2 "$work/pairs" | median)" \
    -v ratio="$(awk '{ print $1 / $2 }' "$work/pairs" | median)" \
    -v programkib="$(cut -d' ' -f1 "$work/memory" | median)" \
    -v peerkib="$(cut -d' ' -f2 "$work/memory" | median)" 'BEGIN {
    printf "%d pairs in turns, pinned with Xvfb to core %d; medians\n", runs, core
    printf "plectora:            %6.1f ms\n", program / 1000
    printf "bare window (peer):  %6.1f ms\n", peer / 1000
    printf "ratio of the pairs:  %6.2f (goal: at most 1.25, and plectora under 150 ms)\n", ratio
    printf "idle memory, 3 runs each: plectora %.1f MiB, peer %.1f MiB, ratio %.2f (goal: at most 1.1)\n",
        programkib / 1024, peerkib / 1024, programkib / peerkib
}'
