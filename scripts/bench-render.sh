#!/usr/bin/env bash
# Whole-process time of plectora-render on the benchmarked decay bar (tempo 30, about 1.41
# million samples) against peers that write as many bytes and render nothing, and its peak
# memory. The render writes its sample file safely: the file synced, renamed over the target,
# the folder synced. Its peers: a plain write that syncs nothing (head -c), a write synced once
# (dd conv=fsync), and plectora-bench-syncedwrite, which makes the render's own system calls,
# both syncs among them. The syncs' share is what the render saves when eatmydata turns its
# syncs into nothing.
# Usage: scripts/bench-render.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
render="$build/plectora-render"
makepattern="$build/plectora-bench-pattern"
synced="$build/plectora-bench-syncedwrite"
for tool in "$render" "$makepattern" "$synced"; do
  [ -x "$tool" ] || { echo "missing $tool: build the tree first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 1; }
nosync=$(dpkg -L libeatmydata1 2>/dev/null | grep '/libeatmydata\.so$' | head -n1)
[ -n "$nosync" ] || { echo "eatmydata is not installed" >&2; exit 1; }

# In the build folder, on the file system a render's output usually goes to, rather than on
# a tmpfs, where a sync costs nothing.
work=$(mktemp -d -p "$build")
trap 'rm -rf "$work"' EXIT
"$makepattern" "$work/decay.pat"
"$render" --seed 1 "$work/decay.pat" "$work/render.raw"
bytes=$(stat -c %s "$work/render.raw")
echo "decay bar: $((bytes / 2)) samples, $bytes bytes, on $(findmnt -n -o FSTYPE -T "$work" | head -n1)"

hyperfine --style basic --warmup 3 --runs 30 --export-csv "$work/times.csv" \
  -n render "$render --seed 1 $work/decay.pat $work/render.raw" \
  -n write-only "head -c $bytes /dev/zero > $work/plain.raw" \
  -n dd-fsync "dd if=/dev/zero of=$work/dd.raw bs=$bytes count=1 conv=fsync status=none" \
  -n synced-peer "$synced $bytes $work/peer.raw" \
  -n render-unsynced "LD_PRELOAD=$nosync $render --seed 1 $work/decay.pat $work/render.raw" \
  >/dev/null

# Columns: command,mean,stddev,median,user,system,min,max (seconds).
median() { awk -F, -v name="$1" '$1 == name { print $4 }' "$work/times.csv"; }
awk -v r="$(median render)" -v p="$(median write-only)" -v d="$(median dd-fsync)" \
    -v s="$(median synced-peer)" -v u="$(median render-unsynced)" 'BEGIN {
  printf "median times: render %.2f ms, write-only %.2f ms, dd conv=fsync %.2f ms, synced peer %.2f ms\n",
         r * 1000, p * 1000, d * 1000, s * 1000
  printf "render against the write that syncs nothing: %.2f times (goal: within 3): %s\n",
         r / p, r / p <= 3 ? "met" : "missed"
  printf "render against dd conv=fsync (one sync):      %.2f times\n", r / d
  printf "render against the peer that syncs as it does: %.2f times\n", r / s
  printf "the render with its syncs turned into nothing: %.2f ms: the syncs take %.2f ms, %.0f %% of it\n",
         u * 1000, (r - u) * 1000, 100 * (r - u) / r
}'

peak=$(/usr/bin/time -v "$render" --seed 1 "$work/decay.pat" "$work/render.raw" 2>&1 |
       awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
echo "peak memory of plectora-render: $peak KiB"
