#!/usr/bin/env bash
# An edit made with the program while a host plays the pattern: jalv on a private dummy JACK
# server plays docs/demo.pat at 120 bpm; the real program, started on the same file as Tu
# starts it, sets the shuffle to 40 and renders and goes. The bars recorded before the
# edit are the old pattern, those from the next bar line on are the new one.
# Usage: scripts/e2e-lv2-edit.sh PATH/TO/plectora BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "$1")
build=$(realpath "$2")
source scripts/lib/xvfb.sh
source scripts/lib/jalvhost.sh
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    jalv_stop
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "e2e-lv2-edit: $*" >&2; jalv_logs >&2; exit 1; }

bar=88200 bars=5
cp docs/demo.pat "$work/riff.pat"
render() { # pattern file, name
    local type
    for type in loop decay; do
        "$build/plectora-render" --$type --seed 1 --tempo 120 "$1" "$work/$type-$2.raw"
    done
}
render "$work/riff.pat" before

jalv_start "$build" "$work" "$work/riff.pat" || fail "the JACK server did not start"
xvfb_start
"$program" 2 0 "$work/sample.raw" "$work/riff.pat" 120 &
pid=$!
x_mainwindow
left=$CLIENT_X top=$CLIENT_Y

jalv_record $((bars * bar)) $((bars * bar)) 120 >"$work/rolling" &
roll=$!
X_WAIT=10 x_waituntil test -s "$work/rolling" || fail "the transport did not roll"
sleep 2.5 # into the second bar

# The shuffle takes effect when the focus leaves its field; then Render and go.
xdotool mousemove $((left + 700)) $((top + 37)) click 1
xdotool key ctrl+a type --delay 20 40
xdotool key Tab
x_renderandgo "$pid" "$left" "$top"
shuffle=$(od -An -tu2 -j12 -N2 "$work/riff.pat" | tr -d ' ')
[ "$shuffle" -eq 40 ] || fail "the stored shuffle is $shuffle, not 40"
wait "$roll" || fail "the transport client failed"
render "$work/riff.pat" after

# The frame of the transport at which the file was written, from the wall clock.
written=$(python3 -c 'import os, sys; print(int((os.stat(sys.argv[1]).st_mtime - float(sys.argv[2])) * 44100))' \
    "$work/riff.pat" "$(cat "$work/rolling")")
mapfile -t found < <(python3 scripts/lib/lv2bars.py which "$work/recorded.f32" $bar $bars \
    "$work/loop-before.raw" "$work/decay-before.raw" "$work/loop-after.raw" "$work/decay-after.raw")
echo "e2e-lv2-edit: written at frame $written; bars: ${found[*]} (1 the old pattern, 2 the new)"
# The file is read a quarter bar before each bar line: an edit plays from the next bar line
# that is at least that far away. The wall clock places the write to within 50 ms.
firstbar() { echo $((($1 + bar / 4) / bar + 1)); }
earliest=$(firstbar $((written - 2205))) latest=$(firstbar $((written + 2205)))
[ "$latest" -lt "$bars" ] || fail "the edit came too late to be heard"
previous=1
for ((k = 0; k < bars; k++)); do
    now=${found[$k]}
    [ "$now" -ne 0 ] || fail "bar $k is neither pattern"
    [ "$now" -ge "$previous" ] || fail "bar $k is the old pattern again"
    [ $k -ge "$earliest" ] || [ "$now" -eq 1 ] || fail "bar $k is the new pattern too early"
    [ $k -lt "$latest" ] || [ "$now" -eq 2 ] || fail "bar $k is still the old pattern"
    previous=$now
done
echo "e2e-lv2-edit: passed"
