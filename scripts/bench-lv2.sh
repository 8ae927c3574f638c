#!/usr/bin/env bash
# What the plugin's run() costs, per second of audio at 44100 Hz, at blocks of 32 to 4096
# frames, measured two ways on one core (CORE, the last one by default):
#  - in the tests' lilv host, only the time inside the plugin's real-time calls, beside its
#    peer, memcpy of as many frames from a bar in the same blocks, timed alike; the two are
#    interleaved at random, repeated, and the medians shown;
#  - in the same host, run() with the chord changing on every step (C, Am, F, G in turn),
#    interleaved with the two above;
#  - in plectora-bench-lv2-lilv, a small lilv host of its own: whole seconds of run() timed,
#    each block size in turn, round after round;
#  - the worker's bar at 48000 Hz beside the same bar moved into a chord, and the bar in all 23
#    other keys that the first chord asks for, interleaved.
# Usage: scripts/bench-lv2.sh [BUILD_FOLDER [CORE]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
core=${2:-$(($(nproc) - 1))}
for tool in plectora-bench-lv2 plectora-bench-lv2-lilv; do
    [ -x "$build/$tool" ] || { echo "missing $build/$tool: build the tree first" >&2; exit 1; }
done
echo "== the tests' host, plugin (steady, and with chords every step) and memcpy interleaved, on core $core"
taskset -c "$core" "$build/plectora-bench-lv2" --benchmark_filter='PerSecondOfAudio|ChordsEveryStep' \
    --benchmark_min_time=0.005 --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "^BM_.*_median" | sed -E 's|/manual_time_median||' | sort -t/ -k1,1 -k2,2n
echo "== plectora-bench-lv2-lilv, on core $core"
taskset -c "$core" "$build/plectora-bench-lv2-lilv" docs/demo.pat 21
echo "== the worker's bar at 48000 Hz, in its own key and in a chord, and in all 23 other keys, on core $core"
taskset -c "$core" "$build/plectora-bench-lv2" --benchmark_filter='WorkerBarRender/48000|WorkerChordRender' \
    --benchmark_min_time=0.2 --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "^BM_.*_median" | awk '{ print $1, $2, $3 }'
