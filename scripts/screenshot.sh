#!/usr/bin/env bash
# Makes the README's pictures from the real window under a private X server, showing a pattern
# file (docs/demo.pat unless another is given): docs/main-window.png after start-up, and
# docs/playing.png while the bar plays through a private PulseAudio server, the step being
# heard drawn lit.
# Usage: scripts/screenshot.sh [PATH/TO/plectora [PATTERN]]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
pattern=${2:-docs/demo.pat}
source scripts/lib/pulse.sh
pulse_withx
pulse_start
# A copy, so that nothing the program does can touch the original.
[ -f "$pattern" ] && cp "$pattern" "$work/pattern.pat"

shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"; }

"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" &
pid=$!
x_mainwindow
# The step cursor over step 1 shows that start-up has run.
x_waitpixel $((CLIENT_X + 130)) $((CLIENT_Y + 17)) 0,0,0 || fail "start-up did not run"
shot docs/main-window.png

xdotool key space
X_WAIT=3 x_waituntil x_steplit || fail "no step is drawn lit while the bar plays"
# Past the first steps, so that the playhead stands apart from the step cursor.
sleep 0.6
shot "$work/playing.png"
x_steplit || fail "the bar stopped before the picture was taken"
xdotool key Escape
cp "$work/playing.png" docs/playing.png
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "docs/main-window.png, docs/playing.png: ${WIDTH}x${HEIGHT}"
