#!/usr/bin/env bash
# The windows as a screen reader meets them: the real program under a private X server, with
# a private D-Bus session bus and the accessibility bus and registry of at-spi2-core started
# here, walked with pyatspi (scripts/atspi-walk.py). Every control of the main window, the
# Transpose dialog and the About box must have a name; a prepared pattern's steps, the lamps
# and the fields must be named as they show, the steps met in order 1 to 16; a press through
# at-spi must switch a step on. Then the editing mode: the Open dialog and the question
# before changes are dropped, walked while they show, must have no unnamed part either.
# Usage: scripts/e2e-atspi.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
# A session bus of its own, that ends with this script.
if [ -z "${PLECTORA_PRIVATE_BUS:-}" ]; then
    exec dbus-run-session -- env PLECTORA_PRIVATE_BUS=1 bash "$0" "$program"
fi

work=$(mktemp -d)
pid=
launcher=
stop() {
    local p
    for p in $pid $launcher; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    xvfb_stop
    rm -rf "$work"
}
trap stop EXIT

bus=$DBUS_SESSION_BUS_ADDRESS
xvfb_start
# The program, the registry and the walker all speak on the private session bus.
export DBUS_SESSION_BUS_ADDRESS=$bus QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
launcher=$!

# Step 1 A2 (a0) plucked, step 3 D3 (d0) a hammer-on, step 5 C3 (a3) damped 7; steel, loop.
PYTHONPATH=scripts/lib python3 - "$work/pattern.pat" <<'PY'
import sys
from patternfile import Step, write
steps = [Step(45), Step(39, plays=False), Step(51, hammer=True), Step(39, plays=False),
         Step(48, damp=7)] + [Step(39, plays=False)] * 11
write(sys.argv[1], steps, tempo=96)
PY

"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" &
pid=$!
x_mainwindow

# The system's Python, where python3-pyatspi is installed.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
"$python" scripts/atspi-walk.py "$pid" \
    "Plectora V1.15 - KArplus STrong plucked string synth plugin for Tu" "Transpose..." "About.." \
    "Step 1, A2, plays, damping 0" "Step 3, D3, plays, hammer-on, damping 0" \
    "Step 5, C3, plays, damping 7" "Step 2, E2, silent, damping 0" \
    "A2, A string, open, held" "C3, A string, fret 3" "Step 1 cursor, shown" "Step 5 note, C3" \
    "Steel lamp, lit" "Nylon lamp, dark" "Loop lamp, lit" "Hammer on lamp, dark" \
    "Tempo" "Shuffle" "Global Dampening" "Render and go" "Play bar" "Semitones" \
    "Five frets higher" "Transpose" "Ok" ||
    fail "the at-spi walk failed (the accessibility bus: $(cat "$work/launcher.log"))"
kill "$pid"
wait "$pid" 2>/dev/null || true

# The editing mode's file dialog and question. Without a window manager the keys go to the
# window given the focus.
(cd "$work" && exec "$program" --edit pattern.pat) &
pid=$!
x_mainwindow 'pattern\.pat - Plectora'
main=$(x_window 'pattern\.pat - Plectora')
xdotool windowfocus --sync "$main" key ctrl+o
x_window '^Open Pattern$' >/dev/null || fail "Ctrl+O showed no Open dialog"
"$python" scripts/atspi-walk.py --names "$pid" "Open Pattern" "Files" \
    "Plectora patterns (*.pat)" || fail "the Open dialog's walk failed"
xdotool key Escape
x_waituntil sh -c "! xdotool search --onlyvisible --name '^Open Pattern\$' >/dev/null" ||
    fail "Escape did not close the Open dialog"
xdotool windowfocus --sync "$main" key ctrl+Up ctrl+q
x_window "$X_BOXTITLE" >/dev/null || fail "Ctrl+Q after a change asked nothing"
"$python" scripts/atspi-walk.py --names "$pid" "Discard" "Go Back" "Answers" ||
    fail "the question's walk failed"
echo "e2e-atspi: passed"
