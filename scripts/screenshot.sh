#!/usr/bin/env bash
# Makes the README's pictures from the real window under a private X server, showing a pattern
# file (docs/demo.pat unless another is given): docs/main-window.png after start-up,
# docs/playing.png while the bar plays through a private PulseAudio server, the step being
# heard drawn lit, and docs/edit-mode.png, the editing mode on the same file under Openbox
# with its File menu open and an unsaved change marked in the title.
# Usage: scripts/screenshot.sh [PATH/TO/plectora [PATTERN]]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
pattern=${2:-docs/demo.pat}
source scripts/lib/pulse.sh
# shellcheck source=scripts/lib/openbox.sh
source scripts/lib/openbox.sh
# shellcheck source=scripts/lib/framedwindow.sh
source scripts/lib/framedwindow.sh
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
mainsize=${WIDTH}x${HEIGHT}
kill "$pid"
wait "$pid" 2>/dev/null || true

# The editing mode under a window manager, whose title bar shows the file's name and the mark
# of an unsaved change; the picture is the frame, with the File menu open.
openbox_start "$work"
wm=$OPENBOX_PID
(cd "$work" && exec "$program" --edit pattern.pat) &
pid=$!
edit=$(x_window 'pattern\.pat - Plectora') || fail "the editing mode's window did not appear"
x_waitfocus "$edit"
xdotool key --delay 60 ctrl+Right ctrl+Up
x_window 'pattern\.pat\* - Plectora' >/dev/null || fail "the change is not marked in the title"
# In the frame: xdotool counts the frame into the window's place, xwininfo does not.
x_framedwindow "$edit"
x_framegeometry "$edit"
x_menuopen 1
# Down to "Save", the item that stores the change.
xdotool key --delay 60 Down Down Down Down Down Down
sleep 0.3
import -window root -crop "${FW}x${FH}+${FX}+${FY}" +repage docs/edit-mode.png
xdotool key Escape Escape
kill "$pid" "$wm"
wait "$pid" "$wm" 2>/dev/null || true
echo "docs/main-window.png, docs/playing.png: $mainsize; docs/edit-mode.png: ${FW}x${FH}"
