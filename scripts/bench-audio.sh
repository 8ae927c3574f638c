#!/usr/bin/env bash
# The delay from the play call to the first sample reaching the sound server: a private
# PulseAudio server's null sink is recorded with 1 ms fragments while build/plectora-audio-latency
# plays a burst RUNS times; each delay is the time from the play call to the first sound the
# recorder was handed, less the samples that came after it in the same fragment. The recorder's
# own delay is included, so the figures are an upper bound. Each process's first play also
# connects to the server; the script starts PROCESSES processes and reports both.
# Goal: median under 20 ms.
# Usage: scripts/bench-audio.sh [BUILD_DIR [RUNS [PROCESSES]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-11}
processes=${3:-5}
source scripts/lib/pulse.sh

work=$(mktemp -d)
trap 'pulse_stop; rm -rf "$work"' EXIT
pulse_start

# The recorder: each fragment's arrival time on the monotonic clock and where sound begins in it.
mkfifo "$work/monitor"
python3 -u - "$work/monitor" "$work/onsets" <<'PY' &
import os, sys, time
from array import array
monitor = os.open(sys.argv[1], os.O_RDONLY)
out = open(sys.argv[2], "w", buffering=1)
loud = False
pending = b""
while True:
    data = os.read(monitor, 4096)
    t = time.monotonic_ns()
    if not data:
        break
    data = pending + data
    cut = len(data) - len(data) % 2
    samples, pending = array("h", data[:cut]), data[cut:]
    for i, v in enumerate(samples):
        if not loud and v != 0:
            out.write(f"{t - (len(samples) - i) * 1_000_000_000 // 44100}\n")
        loud = v != 0
PY
reader=$!
parec -d nullout.monitor --latency-msec=1 "${PULSE_FORMAT[@]}" >"$work/monitor" &
RECORD_PID=$!
trap 'pulse_stop; wait $reader 2>/dev/null; rm -rf "$work"' EXIT
sleep 0.5

for ((p = 0; p < processes; p++)); do
    "$build/plectora-audio-latency" "$runs" >>"$work/plays"
done
sleep 0.3
pulse_endrecording
wait $reader

python3 - "$work/plays" "$work/onsets" "$runs" <<'PY'
import sys, statistics
plays = [int(l.split()[1]) for l in open(sys.argv[1])]
onsets = [int(l) for l in open(sys.argv[2])]
runs = int(sys.argv[3])
delays = []
for t in plays:
    after = [o for o in onsets if o >= t - 1_000_000]
    delays.append((after[0] - t) / 1e6 if after else float("nan"))
first = delays[::runs]
rest = [d for i, d in enumerate(delays) if i % runs]
print(f"play call to first sample at the server, {len(delays)} plays in {len(first)} processes")
print(f"first play of a process (connects): median {statistics.median(first):6.1f} ms, "
      f"max {max(first):6.1f} ms")
print(f"later plays:                        median {statistics.median(rest):6.1f} ms, "
      f"max {max(rest):6.1f} ms")
print(f"all plays:                          median {statistics.median(delays):6.1f} ms "
      "(goal: under 20 ms)")
PY
