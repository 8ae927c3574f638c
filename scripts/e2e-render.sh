#!/usr/bin/env bash
# Render and go as the host runs it: the real program under a private X server, started with a
# prepared pattern file, the render button clicked with real pointer events.
# Usage: scripts/e2e-render.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"


# Every step that plays plays E0 (39), so the string's period stays 535 from step 1 on
# whatever else the steps hold: at tempo 120 with no shuffle a loop is 16 x 5512 counted
# samples plus 165 wraps, 88357 samples. The settings: steel, tempo 120, shuffle 0, global
# damping 5, loop, auto advance "checked steps".
writepattern() {
    PYTHONPATH=scripts/lib python3 - "$1" <<'PY'
import sys
from patternfile import Step, write
steps = [Step(39, hammer=False), Step(39, hammer=True, damp=4), Step(39, plays=False),
         Step(39, damp=16), Step(39, damp=8), Step(39, hammer=True)]
steps += [Step(39, plays=k % 2 == 0, hammer=k % 3 == 0, damp=k - 1) for k in range(7, 17)]
write(sys.argv[1], steps, tempo=120, globaldamp=5, advance="checked")
PY
}
expectedsamples=88357

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
writepattern "$work/pattern.pat"
cp "$work/pattern.pat" "$work/prepared.pat"
[ "$(stat -c %s "$work/pattern.pat")" -eq 128 ] || fail "the prepared pattern is not 128 bytes"

xvfb_start
"$program" 2 0 "$work/sample.raw" "$work/pattern.pat" 120 &
pid=$!

x_mainwindow
# Step 1 plays: its block turns black once start-up has read the pattern.
read -r blockx blocky <<<"$(x_stepblock 1)"
x_waitpixel $((CLIENT_X + blockx)) $((CLIENT_Y + blocky)) 0,0,0 || fail "start-up did not show the pattern"

x_renderandgo "$pid"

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
