#!/usr/bin/env bash
# Whole-process time of plectora-render against peers that do the same work but the render,
# each pair run in turns, the render first in even pairs and second in odd ones, everything
# pinned to one core (CORE, the last one by default), so that a change of the machine's load
# or of the core's speed falls on both; the figures are the medians of the runs and of the
# pairs' ratios.
#   - The longest bar, the benchmarked decay bar (tempo 30, about 1.41 million samples), as the
#     host's raw sample file, in the build folder (the file system a render usually writes to
#     rather than a tmpfs, where a sync costs nothing), against plectora-bench-syncedwrite,
#     which writes as many bytes with the render's own system calls: the file synced, renamed
#     over the target, the folder synced. Goal: at most 1.3 times.
#   - The shortest bar (the same pattern at tempo 300 as a loop), on a tmpfs, against /bin/true:
#     what a render adds to starting a process. Goal: at most 2 times.
# Then the peak memory of the longest bar.
# Usage: scripts/bench-render.sh [BUILD_FOLDER [RUNS [CORE]]]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/inturns.sh
build=${1:-build}
runs=${2:-41}
core=${3:-$(($(nproc) - 1))}
render="$build/plectora-render"
makepattern="$build/plectora-bench-pattern"
synced="$build/plectora-bench-syncedwrite"
for tool in "$render" "$makepattern" "$synced"; do
    [ -x "$tool" ] || { echo "missing $tool: build the tree first" >&2; exit 1; }
done

work=$(mktemp -d -p "$build")
shm=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$work" "$shm"' EXIT
taskset -cp "$core" $$ >/dev/null
"$makepattern" "$work/decay.pat"

# measure NAME RENDER PEER GOAL PEERNAME: the arrays named RENDER and PEER in turns; prints
# NAME's medians and whether the ratio of the pairs meets GOAL.
measure() {
    inturns "$runs" "$2" "$3" >"$work/pairs"
    awk -v name="$1" -v goal="$4" -v peer="$5" \
        -v r="$(cut -d' ' -f1 "$work/pairs" | median)" \
        -v p="$(cut -d' ' -f2 "$work/pairs" | median)" \
        -v ratio="$(awk '{ print $1 / $2 }' "$work/pairs" | median)" 'BEGIN {
        printf "%s: render %.2f ms, %s %.2f ms; ratio of the pairs %.2f (goal: at most %.1f): %s\n",
               name, r / 1000, peer, p / 1000, ratio, goal, ratio <= goal ? "met" : "missed"
    }'
}

longest=("$render" --seed 1 "$work/decay.pat" "$work/render.raw")
"${longest[@]}"
bytes=$(stat -c %s "$work/render.raw")
# shellcheck disable=SC2034 # the three are handed to inturns by name
{
    longpeer=("$synced" "$bytes" "$work/peer.raw")
    shortest=("$render" --seed 1 --tempo 300 --loop "$work/decay.pat" "$shm/short.raw")
    truepeer=(/bin/true)
}
echo "$runs pairs each in turns, pinned to core $core; medians"
echo "longest bar: $((bytes / 2)) samples, on $(findmnt -n -o FSTYPE -T "$work" | head -n1)"
measure "longest bar (decay, tempo 30)" longest longpeer 1.3 "synced peer"
measure "shortest bar (loop, tempo 300)" shortest truepeer 2 /bin/true

peak=$(/usr/bin/time -v "${longest[@]}" 2>&1 |
       awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
echo "peak memory of plectora-render, longest bar: $peak KiB"
