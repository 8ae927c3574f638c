#!/usr/bin/env bash
# Render and go as the host runs it: the real program under a private X server, started with a
# prepared pattern file, the render button clicked with real pointer events.
# Usage: scripts/e2e-render.sh [PATH/TO/plectora]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/plectora}")
source scripts/lib/xvfb.sh


# One 8-byte record: hammer, note, level, setting, damp (the spare byte stays 0).
record() {
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x%02x\\x00' \
        "$1" $(($2 & 255)) $(($2 >> 8)) "$3" $(($4 & 255)) $(($4 >> 8)) "$5")"
}

# Every step that plays plays E0 (39), so the string's period stays 535 from step 1 on
# whatever else the steps hold: at tempo 120 with no shuffle a loop is 16 x 5512 counted
# samples plus 165 wraps, 88357 samples. Records 1 to 6 carry steel, tempo 120, shuffle 0,
# global damping 5, loop, version 1 and auto advance "checked steps".
pattern() {
    record 0 39 100 120 0
    record 1 39 100 0 4
    record 0 39 0 5 0
    record 0 39 100 0 16
    record 0 39 100 1 8
    record 1 39 100 2 0
    local k
    for k in 7 8 9 10 11 12 13 14 15 16; do
        record $((k % 3 == 0)) 39 $((k % 2 == 0 ? 100 : 0)) 0 $((k - 1))
    done
}
expectedsamples=88357

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
pattern >"$work/pattern.pat"
cp "$work/pattern.pat" "$work/prepared.pat"
[ "$(stat -c %s "$work/pattern.pat")" -eq 128 ] || fail "the prepared pattern is not 128 bytes"

xvfb_start
"$program" 2 0 "$work/sample.raw" "$work/pattern.pat" 120 &
pid=$!

x_mainwindow
# Step 1 plays: its block turns black once start-up has read the pattern.
x_waitpixel $((CLIENT_X + 131)) $((CLIENT_Y + 56)) 0,0,0 || fail "start-up did not show the pattern"

xdotool mousemove $((CLIENT_X + 680)) $((CLIENT_Y + 332)) click 1
rc=0
x_waitexit "$pid" 20 || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, not 0"

[ -f "$work/sample.raw" ] || fail "no sample file"
size=$(stat -c %s "$work/sample.raw")
[ "$size" -eq $((2 * expectedsamples)) ] ||
    fail "the sample file has $size bytes, not $((2 * expectedsamples))"
[ "$(stat -c %s "$work/pattern.pat")" -eq 128 ] || fail "the stored pattern is not 128 bytes"
version=$(od -An -tu2 -j36 -N2 "$work/pattern.pat" | tr -d ' ')
[ "$version" -eq 1 ] || fail "the stored pattern has version $version"
cmp -s "$work/prepared.pat" "$work/pattern.pat" ||
    fail "the stored pattern differs from the one loaded: $(cmp "$work/prepared.pat" "$work/pattern.pat")"
echo "e2e-render: passed"
