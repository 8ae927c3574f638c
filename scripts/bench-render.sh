#!/usr/bin/env bash
# Whole-process time of plectora-render on the benchmarked decay bar (tempo 30, about 1.41
# million samples) against a process that only writes as many bytes, and its peak memory.
# Usage: scripts/bench-render.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
render="$build/plectora-render"
makepattern="$build/plectora-bench-pattern"
for tool in "$render" "$makepattern"; do
  [ -x "$tool" ] || { echo "missing $tool: build the tree first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$makepattern" "$work/decay.pat"
"$render" --seed 1 "$work/decay.pat" "$work/render.raw"
bytes=$(stat -c %s "$work/render.raw")
echo "decay bar: $((bytes / 2)) samples, $bytes bytes"

hyperfine --style basic --warmup 3 --runs 30 --export-csv "$work/times.csv" \
  -n render "$render --seed 1 $work/decay.pat $work/render.raw" \
  -n write-only "head -c $bytes /dev/zero > $work/plain.raw" >/dev/null

# Columns: command,mean,stddev,median,user,system,min,max (seconds).
median() { awk -F, -v name="$1" '$1 == name { print $4 }' "$work/times.csv"; }
rendertime=$(median render)
plaintime=$(median write-only)
awk -v r="$rendertime" -v p="$plaintime" 'BEGIN {
  ratio = r / p
  printf "median render %.2f ms, write-only %.2f ms: %.2f times (goal: within 3): %s\n",
         r * 1000, p * 1000, ratio, ratio <= 3 ? "met" : "missed"
}'

peak=$(/usr/bin/time -v "$render" --seed 1 "$work/decay.pat" "$work/render.raw" 2>&1 |
       awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
echo "peak memory of plectora-render: $peak KiB"
