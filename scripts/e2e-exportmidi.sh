#!/usr/bin/env bash
# MIDI export as a user does it: the real program under a private X server with a prepared
# riff; File, "Export MIDI...", a name typed into the save dialog, Return. The file must read
# back (with mido) as the riff, the program must still run, and a second export cancelled
# with Escape, then the program's own Cancel, must write nothing else.
# Usage: scripts/e2e-exportmidi.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
# shellcheck source=scripts/lib/framedwindow.sh
source scripts/lib/framedwindow.sh

# Step 1 plucked, a hammer-on on step 2, step 5 damped at 16, step 9; steel, tempo 120, loop.
writepattern() {
    PYTHONPATH=scripts/lib python3 - "$1" <<'PY'
import sys
from patternfile import Step, write
steps = [Step(39, plays=False) for _ in range(16)]
steps[0], steps[1], steps[4], steps[8] = Step(39), Step(41, hammer=True), Step(51, damp=16), Step(74)
write(sys.argv[1], steps)
PY
}

expected="type 0 ticks 480 tracks 1
name pattern
tempo 500000
meter 4/4
program 25
note 0 121 40 100
note 120 480 42 80
note 480 600 50 100
note 960 1920 69 100
end 1920"

# A search that runs while a window is being destroyed can end xdotool with an X error, so
# the dialog is looked for again until it is there.
finddialog() {
    dialog=$(xdotool search --onlyvisible --name '^Export MIDI$' 2>/dev/null | head -n1)
    [ -n "$dialog" ]
}

dialoggone() {
    ! xdotool search --onlyvisible --name '^Export MIDI$' >/dev/null 2>&1
}

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
writepattern "$work/pattern.pat"
cp "$work/pattern.pat" "$work/original.pat"

xvfb_start
"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" &
pid=$!

x_mainwindow
x_waitpixel $((CLIENT_X + 131)) $((CLIENT_Y + 56)) 0,0,0 || fail "start-up did not show the pattern"

# "Export MIDI..." is the File menu's fourth item, after its separator.
x_menuitem 1 4
X_WAIT=20 x_waituntil finddialog || fail "the save dialog did not open"
xdotool windowfocus --sync "$dialog"
sleep 0.5 # the dialog reads the folder before it takes typing
xdotool key ctrl+a type --delay 20 exported
xdotool key Return
x_waituntil dialoggone || fail "Return did not close the save dialog"
x_waituntil test -s "$work/exported.mid" || fail "no exported.mid (the .mid the dialog adds)"

got=$(/usr/bin/python3 scripts/midi-notes.py "$work/exported.mid") || fail "mido cannot read the file"
[ "$got" = "$expected" ] || fail "the file does not read back as the riff:
$got"
kill -0 "$pid" 2>/dev/null || fail "the program ended after the export"
x_window "$X_MAINTITLE" 2 >/dev/null || fail "the main window is gone after the export"

# Cancelled: the dialog goes, nothing is written.
x_menuitem 1 4
X_WAIT=20 x_waituntil finddialog || fail "the save dialog did not open a second time"
xdotool windowfocus --sync "$dialog" key Escape
x_waituntil dialoggone || fail "Escape did not close the save dialog"
kill -0 "$pid" 2>/dev/null || fail "the program ended after a cancelled export"

# The program's Cancel, the File menu's third item: it ends with nothing of its own written.
x_menuitem 1 3
rc=0
x_waitexit "$pid" 20 || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
# shellcheck disable=SC2012 # the names are the test's own
listing=$(cd "$work" && ls -A | tr '\n' ' ')
[ "$listing" = "exported.mid original.pat pattern.pat " ] || fail "files left: $listing"
cmp -s "$work/original.pat" "$work/pattern.pat" || fail "the pattern file was changed"
echo "e2e-exportmidi: passed"
