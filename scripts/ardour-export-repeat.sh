#!/usr/bin/env bash
# Ardour's export run again and again, with the build's plugin or without it, to tell whether
# the heap aborts of Ardour's export come with the plugin: each run is scripts/lv2-ardour.sh
# CASE (steady-1024: the plugin; stock: Ardour's own instrument in its place), JOBS at a time
# as the test suite runs them. Prints each run's outcome with the heap aborts it met (each
# run again by lv2-ardour.sh, at most three times), then the tally.
# Usage: scripts/ardour-export-repeat.sh BUILD_FOLDER CASE RUNS JOBS
#   PLECTORA_ARDOUR_WRAPPER="valgrind --trace-children=yes --log-file=..." (with
#   PLECTORA_ARDOUR_TIMEOUT=1500) checks every heap access of Ardour and the plugin alike.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
case=$2 runs=$3 jobs=$4
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

onerun() { # NUMBER
    local log=$logs/$1.log outcome aborts
    if bash scripts/lv2-ardour.sh "$build" "$case" >"$log" 2>&1; then outcome=passed; else outcome=failed; fi
    aborts=$(grep -c "aborted in its own heap" "$log") || true
    echo "run $1 $outcome, $aborts heap aborts $(grep -o -E '[(]"[^"]*"[)]|ended with status [0-9]+|aborted adding the track' "$log" | sort | uniq -c | tr -s ' \n' ' ')"
}

for run in $(seq "$runs"); do
    onerun "$run" &
    while [ "$(jobs -r | wc -l)" -ge "$jobs" ]; do wait -n; done
done | tee "$logs/runs"
wait
echo "ardour-export-repeat $case: $(grep -c " passed," "$logs/runs") of $runs runs passed;" \
    "$(grep -c -v " 0 heap aborts" "$logs/runs") met a heap abort; $(awk '{n += $4} END {print n}' "$logs/runs") heap aborts in all"
