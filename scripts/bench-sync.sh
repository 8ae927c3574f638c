#!/usr/bin/env bash
# What syncing costs Render and go: the median time of writing its two files (the decay bar's
# sample file of about 2.8 MB, then the pattern file) with the syncs, and with every sync
# turned into nothing by eatmydata, on the build folder's file system and on a tmpfs.
# Usage: scripts/bench-sync.sh [BUILD_FOLDER] [ROUNDS] [RUNS]   (defaults: build, 9, 41)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-9}
runs=${3:-41}
writer="$build/plectora-bench-write"
[ -x "$writer" ] || { echo "missing $writer: build the tree first" >&2; exit 1; }
command -v eatmydata >/dev/null || { echo "eatmydata is not installed" >&2; exit 1; }

folders=()
trap 'rm -rf "${folders[@]}"' EXIT
folders+=("$(mktemp -d -p "$build")")
[ -d /dev/shm ] && folders+=("$(mktemp -d -p /dev/shm)")

# Rounds of each kind take turns, so that a change of the machine's load falls on both; the
# figure is the median of the rounds' medians.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for folder in "${folders[@]}"; do
    fs=$(findmnt -n -o FSTYPE -T "$folder" | head -n1)
    "$writer" "$folder" 5 >/dev/null # warm-up
    : >"$folder/synced"
    : >"$folder/unsynced"
    for ((round = 0; round < rounds; round++)); do
        "$writer" "$folder" "$runs" | sed 's/.*median \([0-9.]*\).*/\1/' >>"$folder/synced"
        eatmydata "$writer" "$folder" "$runs" | sed 's/.*median \([0-9.]*\).*/\1/' >>"$folder/unsynced"
    done
    synced=$(median <"$folder/synced")
    unsynced=$(median <"$folder/unsynced")
    awk -v fs="$fs" -v s="$synced" -v u="$unsynced" -v n="$rounds" -v r="$runs" 'BEGIN {
        printf "%s: both files written in %.2f ms with the syncs, %.2f ms without: %+.2f ms", fs, s, u, s - u
        printf " (median of %d rounds of %d runs)\n", n, r
    }'
done
