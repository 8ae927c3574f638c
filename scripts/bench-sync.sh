#!/usr/bin/env bash
# What syncing costs Render and go: the median time of writing its two files (the decay bar's
# sample file of about 2.8 MB, then the pattern file) with the syncs, and with every sync
# turned into nothing by eatmydata, on the build folder's file system and on a tmpfs.
# Usage: scripts/bench-sync.sh [BUILD_FOLDER] [RUNS]   (defaults: build, 201)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-201}
writer="$build/plectora-bench-write"
[ -x "$writer" ] || { echo "missing $writer: build the tree first" >&2; exit 1; }
command -v eatmydata >/dev/null || { echo "eatmydata is not installed" >&2; exit 1; }

folders=()
trap 'rm -rf "${folders[@]}"' EXIT
folders+=("$(mktemp -d -p "$build")")
[ -d /dev/shm ] && folders+=("$(mktemp -d -p /dev/shm)")

for folder in "${folders[@]}"; do
    fs=$(stat -f -c %T "$folder")
    "$writer" "$folder" 5 >/dev/null # warm-up
    echo "$fs, synced:   $("$writer" "$folder" "$runs")"
    echo "$fs, unsynced: $(eatmydata "$writer" "$folder" "$runs")"
done
