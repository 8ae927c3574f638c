#!/usr/bin/env bash
# The plugin in jalv, an independent host, on a private dummy JACK server: a small client
# of the tests rolls the transport (two bars at 120 bpm, then 140 from the third bar line)
# and records; every bar is compared with plectora-render's output at that tempo.
# Usage: scripts/lv2-jalv.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
server="plectora-jalv-$$-$RANDOM"
jackpid="" jalvpid=""
cleanup() {
  exec 3>&- # end of jalv's input: its console returns
  [ -n "$jalvpid" ] && kill "$jalvpid" 2>/dev/null || true
  [ -n "$jalvpid" ] && wait "$jalvpid" 2>/dev/null || true
  [ -n "$jackpid" ] && kill "$jackpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "lv2-jalv: $*" >&2; for log in "$work"/*.log; do echo "== $log" >&2; tail -20 "$log" >&2; done; exit 1; }

# A session that holds the pattern, as jalv would have saved it.
cp "$source/docs/demo.pat" "$work/riff.pat"
mkdir "$work/session"
cat >"$work/session/state.ttl" <<TTL
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
<> a pset:Preset ;
	lv2:appliesTo <urn:plectora:lv2> ;
	state:state [ <urn:plectora:lv2#pattern> <file://$work/riff.pat> ] .
TTL

# 360 frames a period: the bar lines at 120 and 140 bpm fall on period starts.
timeout 60 jackd --no-realtime -n "$server" -d dummy -r 44100 -p 360 >"$work/jackd.log" 2>&1 &
jackpid=$!

mkfifo "$work/jalv.in"
exec 3<>"$work/jalv.in" # held open: jalv's console ends when its input closes
JACK_DEFAULT_SERVER="$server" LV2_PATH="/usr/lib/lv2:$build/lv2" \
  timeout 60 jalv -n plectora-jalv -x -l "$work/session" urn:plectora:lv2 \
  <"$work/jalv.in" >"$work/jalv.log" 2>&1 3>&- &
jalvpid=$!

change=176400 # bar 3's downbeat at 120 bpm
frames=$((change + 2 * 75600))
timeout 60 "$build/tests/plectora-jack-roll" "$server" plectora-jalv:out "$work/recorded.f32" \
  "$frames" "$change" 140 >"$work/roll.log" 2>&1 3>&- || fail "the transport client failed"

for tempo in 120 140; do
  for type in loop decay; do
    "$build/plectora-render" --$type --seed 1 --tempo $tempo "$work/riff.pat" "$work/$type$tempo.raw"
  done
done

python3 - "$work" "$change" <<'PY' || fail "the recording differs from plectora-render"
import array, sys
work, change = sys.argv[1], int(sys.argv[2])
def load(name, code):
    a = array.array(code)
    with open(f"{work}/{name}", "rb") as f:
        a.frombytes(f.read())
    return a
recorded = load("recorded.f32", "f")
def bar(tempo, length):
    loop, decay = load(f"loop{tempo}.raw", "h"), load(f"decay{tempo}.raw", "h")
    return [loop[i] if i < len(loop) else decay[i] for i in range(length)]
# (first frame, length, tempo, frames allowed for the re-render to arrive)
bars = [(0, 88200, 120, 0), (88200, 88200, 120, 0),
        (change, 75600, 140, 1024), (change + 75600, 75600, 140, 0)]
failed = False
for start, length, tempo, allowed in bars:
    expected = bar(tempo, length)
    wrong = [i for i in range(allowed, length) if recorded[start + i] * 32768.0 != expected[i]]
    late = sum(1 for i in range(allowed) if recorded[start + i] * 32768.0 != expected[i])
    print(f"bar at {start}, {tempo} bpm: {len(wrong)} frames differ"
          + (f", {late} of the first {allowed} before the re-render" if allowed else ""))
    failed |= bool(wrong)
sys.exit(1 if failed else 0)
PY
echo "lv2-jalv: every bar in jalv is plectora-render's"
