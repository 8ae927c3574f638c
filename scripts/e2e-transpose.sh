#!/usr/bin/env bash
# Transpose as a user does it: the real program under a private X server with a prepared riff,
# "Transpose..." opened from the Manipulate menu, ">" clicked three times, Return pressed, then
# the render button; the stored pattern must hold every note three semitones higher.
# Usage: scripts/e2e-transpose.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"


# Writes the prepared riff and the pattern the program must store after moving it up 3.
# Each step is (note, note after the move, level, hammer, damp); the moves cross every kind of
# string change, clamp at the top, and keep code 0. The settings: nylon, tempo 120, shuffle 0,
# global damping 0, loop and auto advance off, as Render and go stores them again.
writepatterns() {
    PYTHONPATH=scripts/lib python3 - "$1" "$2" <<'PY'
import sys
from patternfile import Step, write
steps = [(39, 42, 100, 0, 0), (44, 48, 100, 1, 0), (45, 48, 100, 0, 0), (50, 54, 0, 0, 3),
         (62, 67, 100, 0, 0), (63, 66, 100, 1, 0), (68, 72, 100, 0, 5), (74, 74, 100, 0, 0),
         (72, 74, 100, 0, 0), (57, 60, 0, 1, 0), (0, 0, 0, 0, 0), (40, 43, 100, 0, 2),
         (69, 72, 100, 1, 0), (56, 60, 100, 0, 0), (47, 50, 100, 0, 16), (53, 56, 100, 0, 0)]
for path, column in (sys.argv[1], 0), (sys.argv[2], 1):
    write(path, [Step(s[column], level=s[2], hammer=s[3], damp=s[4]) for s in steps], nylon=True)
PY
}

dialoggone() {
    ! xdotool search --onlyvisible --name 'Transpose\.\.\.' >/dev/null 2>&1
}

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
writepatterns "$work/pattern.pat" "$work/expected.pat"

xvfb_start
"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" &
pid=$!

x_mainwindow
main_x=$CLIENT_X main_y=$CLIENT_Y menu=$MENU
# Step 1 plays: its block turns black once start-up has read the pattern.
read -r blockx blocky <<<"$(x_stepblock 1)"
x_waitpixel $((CLIENT_X + blockx)) $((CLIENT_Y + blocky)) 0,0,0 || fail "start-up did not show the pattern"

manipulate=$(x_menutitle 2)
[ -n "$manipulate" ] || fail "no Manipulate menu in the menu bar"
item=$((Y + menu + 12))
before=$(x_pixel "$manipulate" "$item")
xdotool mousemove "$manipulate" $((Y + menu / 2)) click 1
# The pop-up opens below the title; "Transpose..." is its first item.
x_waituntil x_pixelisnot "$manipulate" "$item" "$before" || fail "the Manipulate menu did not open"
xdotool mousemove "$manipulate" "$item" click 1
x_transposeby 3
x_waituntil dialoggone || fail "Return did not close the Transpose dialog"

x_renderandgo "$pid" "$main_x" "$main_y"

[ -s "$work/sample.raw" ] || fail "no sample file"
[ "$(stat -c %s "$work/pattern.pat")" -eq 128 ] || fail "the stored pattern is not 128 bytes"
cmp -s "$work/expected.pat" "$work/pattern.pat" ||
    fail "the stored pattern is not the riff moved up 3: $(cmp -l "$work/expected.pat" "$work/pattern.pat" | head -5)"
echo "e2e-transpose: passed"
