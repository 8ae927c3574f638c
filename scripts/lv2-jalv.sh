#!/usr/bin/env bash
# The plugin in jalv, an independent host, on a private dummy JACK server: a small client
# of the tests rolls the transport (two bars at 120 bpm, then 140 from the third bar line)
# and records; every bar is compared with plectora-render's output at that tempo.
# Usage: scripts/lv2-jalv.sh BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
source scripts/lib/jalvhost.sh
work=$(mktemp -d)
trap 'jalv_stop; rm -rf "$work"' EXIT
fail() { echo "lv2-jalv: $*" >&2; jalv_logs >&2; exit 1; }

cp docs/demo.pat "$work/riff.pat"
jalv_start "$build" "$work" "$work/riff.pat" || fail "the JACK server did not start"
change=176400 # bar 3's downbeat at 120 bpm
jalv_record $((change + 2 * 75600)) "$change" 140 >/dev/null || fail "the transport client failed"

for tempo in 120 140; do
    for type in loop decay; do
        "$build/plectora-render" --$type --seed 1 --tempo $tempo "$work/riff.pat" "$work/$type$tempo.raw"
    done
done
at() { echo "$1 $2 $work/loop$3.raw $work/decay$3.raw $4"; }
# The render at 140 is asked for when jalv sees the new tempo: its first frames may be late.
# shellcheck disable=SC2046
python3 scripts/lib/lv2bars.py check "$work/recorded.f32" \
    $(at 0 88200 120 0) $(at 88200 88200 120 0) \
    $(at $change 75600 140 1024) $(at $((change + 75600)) 75600 140 0) ||
    fail "the recording differs from plectora-render"
echo "lv2-jalv: every bar in jalv is plectora-render's"
