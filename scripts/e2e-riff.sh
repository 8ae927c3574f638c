#!/usr/bin/env bash
# A short riff entered in the real program with pointer and key events under a private X
# server: five plucked notes with each-step auto advance, one of them a hammer-on, one step
# damped in the pop-up, tempo 96, shuffle 25, steel, decay; then Render and go, the decay
# reminder answered with Return. The stored pattern must hold exactly the riff, and the sample
# file the length that plectora-render gives for that pattern.
# Usage: scripts/e2e-riff.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
renderer="$(dirname "$program")/plectora-render"

[ -x "$renderer" ] || fail "no plectora-render beside $program"

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT

# The pattern the riff must leave: steel, tempo 96, shuffle 25, global damping 0, decay and
# auto advance "each step".
PYTHONPATH=scripts/lib python3 - "$work/expected.pat" <<'PY'
import sys
from patternfile import Step, write
steps = [Step(45), Step(47, damp=6), Step(48, hammer=True), Step(53), Step(45)]
steps += [Step(39, plays=False)] * 11
write(sys.argv[1], steps, tempo=96, shuffle=25, decay=True, advance="each")
PY

xvfb_start
"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" &
pid=$!

x_mainwindow

# Client-area coordinates from here on.
black=0,0,0
grey=128,128,128
maroon=127,48,63

click 484 36 # auto advance: each step

# Fret centres: a0 52,260; a2 228,260; a3 328,260; d2 228,240 (the fretboard panel lies at 0, 128).
entry() { # step, x, y, button, block colour afterwards
    click "$2" "$3" "$4"
    # shellcheck disable=SC2046 # the block's X and Y
    waitpixel $(x_stepblock "$1") "$5" "step $1 was not entered"
}
entry 1 52 260 1 "$black"
entry 2 228 260 1 "$black"
entry 3 328 260 3 "$grey"
entry 4 228 240 1 "$black"
entry 5 52 260 1 "$black"

# Damp step 2 in its pop-up, which opens under the block at 152, 70.
# shellcheck disable=SC2046 # the block's X and Y
click $(x_stepblock 2) 3
waitpixel 155 78 "$maroon" "the damping pop-up did not open"
click 166 79
xdotool key Home Right Right Right Right Right Right

# Tempo and shuffle take effect when the focus leaves their fields.
click 644 37
xdotool key ctrl+a type --delay 20 96
click 700 37
xdotool key ctrl+a type --delay 20 25
xdotool key Tab

click 645 196 # steel
click 645 268 # decay
x_clickrender

box=$(x_window '^Information$' 20) || true
[ -n "$box" ] || fail "the decay reminder did not appear"
# Both files are complete while the reminder is up.
if ! cmp -s "$work/expected.pat" "$work/pattern.pat"; then
    fail "the stored pattern is not the riff (byte, expected, stored in octal):" \
        "$(cmp -l "$work/expected.pat" "$work/pattern.pat" 2>&1 | head -5)"
fi
"$renderer" "$work/pattern.pat" "$work/rendered.raw" || fail "plectora-render failed"
size=$(stat -c %s "$work/sample.raw")
expected=$(stat -c %s "$work/rendered.raw")
[ "$size" -eq "$expected" ] ||
    fail "the sample file has $size bytes, plectora-render gives $expected"
# Four bars at tempo 96 count 441000 samples less the shuffle offset of 1723; the string's
# wraps add 1114 more.
[ "$size" -eq $((2 * 440391)) ] || fail "the sample file has $size bytes, not $((2 * 440391))"

xdotool key Return
rc=0
x_waitexit "$pid" 20 || rc=$?
pid=
[ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
echo "e2e-riff: passed"
