#!/usr/bin/env bash
# Where a playing loop's processor time goes, build against build: each build's program plays
# the demo bar in a loop under a private X server into a private PulseAudio server's null
# sink, the builds taking turns for ROUNDS rounds of SECONDS each, and for each turn every
# thread's run time (the scheduler's, /proc/PID/task/*/schedstat) and how often it was
# switched in, as microseconds and runs a second, with the X server's beside them. The window
# thread against the sound server's client thread of the same turn is the figure that holds
# still while the machine's speed changes under both; the script prints its mean per build.
# Everything runs on core CORE (the last one by default), as in bench-playback.sh.
# Usage: scripts/bench-playback-threads.sh [SECONDS [ROUNDS [CORE]]] BUILD_DIR...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=12
rounds=4
core=$(($(nproc) - 1))
for setting in seconds rounds core; do
    [[ ${1:-} =~ ^[0-9]+$ ]] || break
    printf -v "$setting" %s "$1"
    shift
done
(($# > 0)) || { echo "usage: $0 [SECONDS [ROUNDS [CORE]]] BUILD_DIR..." >&2; exit 1; }
taskset -cp "$core" $$ >/dev/null
source scripts/lib/xvfb.sh
source scripts/lib/pulse.sh
source scripts/lib/threadtimes.sh

work=$(mktemp -d)
cp docs/demo.pat "$work/pattern.pat"
trap 'pulse_stop; xvfb_stop; rm -rf "$work"' EXIT
xvfb_start
pulse_start

# persecond BEFORE AFTER: "THREAD MICROSECONDS RUNS" a second between the two.
persecond() {
    threadspent "$1" "$2" | awk -v s="$seconds" '{ printf "%s %.1f %.1f\n", $1, $2 / 1e3 / s, $3 / s }'
}

# turn BUILD: one round of the build's program playing, as "THREAD MICROSECONDS RUNS" lines.
turn() {
    "$1/plectora" 1 0 "$work/sample.raw" "$work/pattern.pat" 2>"$work/program.log" &
    local pid=$!
    x_mainwindow
    # As in bench-playback.sh: the tempo field's caret blinks for ten seconds after the focus.
    xdotool windowfocus --sync "$(x_window "$X_MAINTITLE")"
    sleep 11
    # Not waited for by its picture: a build under study may draw nothing while it plays.
    xdotool key space
    sleep 2
    threadtimes "$pid" >"$work/before"
    threadtimes "$XVFB_PID" Xvfb >>"$work/before"
    sleep "$seconds"
    threadtimes "$pid" >"$work/after"
    threadtimes "$XVFB_PID" Xvfb >>"$work/after"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    persecond "$work/before" "$work/after"
}

echo "$rounds rounds of $seconds s of loop playback on core $core, the builds in turns;"
echo "each thread's microseconds and runs a second"
for ((r = 0; r < rounds; r++)); do
    for build in "$@"; do
        line=$(turn "$(realpath "$build")" |
            awk '$1 == "plectora" || $1 == "threaded-ml" || $1 == "Xvfb" { printf "  %s %s %s", $1, $2, $3 }')
        awk '{ for (i = 1; i < NF; i += 3) if ($i == "threaded-ml" && $(i + 2) > 1) ok = 1 }
            END { exit !ok }' <<<"$line" || fail "$build: the bar does not play"
        echo "$build$line"
        echo "$build$line" >>"$work/turns"
    done
done
echo "the window thread against the client thread, mean of the rounds:"
for build in "$@"; do
    awk -v b="$build" '$1 == b {
            for (i = 2; i < NF; i += 3) v[$i] = $(i + 1)
            if (v["threaded-ml"] > 0) { s += v["plectora"] / v["threaded-ml"]; n++ }
        } END { printf "  %s %.2f\n", b, s / n }' "$work/turns"
done
