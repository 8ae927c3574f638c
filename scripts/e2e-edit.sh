#!/usr/bin/env bash
# The editing mode as a user meets it, with real keys under a real window manager (Openbox):
#   1. plectora --edit new.pat: a riff entered with the keys alone, Ctrl+S, Ctrl+Q; started
#      again on the file, the window shows the riff, and saving it again changes no byte;
#   2. "Export audio..." writes a WAV that sox decodes to as many samples as plectora-render
#      renders for the same pattern file;
#   3. a change, then a close (Alt+F4): the question comes, "Go Back" (Escape) keeps the window
#      and the change; a second close answered "Discard" ends with the file as it was saved;
#   4. the host's mode: a close without an edit ends at once; after an edit it asks, "Go Back"
#      keeps the window, "Discard" ends with nothing written.
# Usage: scripts/e2e-edit.sh [PATH/TO/plectora [PATH/TO/plectora-render]]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
render=$(realpath "${2:-build/plectora-render}")
# shellcheck source=scripts/lib/openbox.sh
source scripts/lib/openbox.sh
# shellcheck source=scripts/lib/framedwindow.sh
source scripts/lib/framedwindow.sh

work=$(mktemp -d)
pid=
wm=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
xvfb_start
openbox_start "$work"
wm=$OPENBOX_PID

black=0,0,0
grey=128,128,128
green=127,191,127
key() { xdotool key --delay 60 "$@"; }
title() { xdotool getwindowname "$main"; }
titleis() { [ "$(title)" = "$1" ]; }
# The question before changes are dropped: a box with the application title.
question() { xdotool search --onlyvisible --name "$X_BOXTITLE" 2>/dev/null | head -n1; }
blockis() {
    local xy
    read -r -a xy <<<"$(x_stepblock "$1")"
    x_pixelis $((CLIENT_X + xy[0])) $((CLIENT_Y + xy[1])) "$2"
}
# launch TITLE-REGEX ARGS...: the program in $work, its main window found and painted.
launch() {
    local regex=$1
    shift
    (cd "$work" && exec "$program" "$@") &
    pid=$!
    main=$(x_window "$regex") || true
    [ -n "$main" ] || fail "the main window did not appear"
    x_framedwindow "$main"
    x_waitfocus "$main"
}
ended() { ! kill -0 "$pid" 2>/dev/null; }
# answer KEY: the key to the question until it has gone (a box that has only just been mapped
# may not take the first key yet).
answered() {
    local box
    box=$(question)
    [ -z "$box" ] && return 0
    xdotool windowfocus --sync "$box" key "$1" 2>/dev/null || true
    sleep 0.3
    x_boxgone
}
answer() { x_waituntil answered "$1" || fail "the question did not take $1"; }
exitcode() {
    local rc=0
    x_waitexit "$pid" 20 || rc=$?
    pid=
    echo "$rc"
}

# 1. A riff with the keys: step 1 three semitones up, step 2 five, step 4 an octave up,
# step 5 a semitone up as a hammer-on; every step moved onto is switched on by the note key.
launch 'new\.pat - Plectora' --edit new.pat
titleis "new.pat - Plectora" || fail "the new file's title is \"$(title)\""
key ctrl+Up ctrl+Up ctrl+Up ctrl+Right ctrl+Up ctrl+Up ctrl+Up ctrl+Up ctrl+Up \
    ctrl+Right ctrl+Right ctrl+shift+Up ctrl+Right ctrl+Up ctrl+h
x_waituntil titleis "new.pat* - Plectora" || fail "the title does not mark the change: \"$(title)\""
key ctrl+s
x_waituntil titleis "new.pat - Plectora" || fail "Ctrl+S left the title \"$(title)\""
[ "$(stat -c %s "$work/new.pat")" = 128 ] || fail "Ctrl+S did not write the 128-byte file"
cp "$work/new.pat" "$work/saved.pat"
# The level of every step that plays, then step 5's hammer-on flag.
levels=$(PYTHONPATH=scripts/lib python3 -c '
import sys
from patternfile import RECORD
data = open(sys.argv[1], "rb").read()
records = [RECORD.unpack_from(data, 8 * k) for k in range(16)]
print(" ".join("%d:%d" % (k + 1, r[2]) for k, r in enumerate(records) if r[2]))
print(records[4][0])' "$work/new.pat")
[ "$levels" = "1:100 2:100 4:100 5:100
1" ] || fail "the stored riff is not steps 1, 2, 4 and 5 with a hammer-on on 5: $levels"
key ctrl+q
[ "$(exitcode)" = 0 ] || fail "Ctrl+Q after saving did not end the program with code 0"

launch 'new\.pat - Plectora' --edit new.pat
for k in 1 2 4; do x_waituntil blockis "$k" "$black" || fail "step $k is not shown plucked"; done
blockis 5 "$grey" || fail "step 5 is not shown as a hammer-on"
blockis 3 "$green" || fail "step 3 is shown on"
titleis "new.pat - Plectora" || fail "the opened file's title is \"$(title)\""
key ctrl+s
x_waituntil titleis "new.pat - Plectora"
sleep 0.3
cmp -s "$work/new.pat" "$work/saved.pat" || fail "saving the opened riff changed its bytes"

# 2. "Export audio...", the File menu's tenth item (after Clear pattern, Render and go,
# Cancel, New, Open..., Open Recent, Open Factory Pattern, Save, Save As...).
finddialog() { dialog=$(xdotool search --onlyvisible --name '^Export Audio$' 2>/dev/null | head -n1); [ -n "$dialog" ]; }
x_menuitem 1 10
X_WAIT=20 x_waituntil finddialog || fail "the Export Audio dialog did not open"
sleep 0.5 # the dialog reads the folder before it takes typing
key ctrl+a
xdotool type --delay 20 take
key Return
x_waituntil test -s "$work/take.wav" || fail "no take.wav (the .wav the dialog adds)"
"$render" "$work/new.pat" "$work/take.raw"
want=$(($(stat -c %s "$work/take.raw") / 2))
got=$(soxi -s "$work/take.wav")
[ "$got" = "$want" ] || fail "the WAV holds $got samples, plectora-render renders $want"
decoded=$(sox "$work/take.wav" -t raw -e signed -b 16 -c 1 - | wc -c)
[ "$decoded" = $((2 * want)) ] || fail "sox decodes $decoded bytes, not $((2 * want))"
[ "$(soxi -r "$work/take.wav") $(soxi -c "$work/take.wav") $(soxi -b "$work/take.wav")" = "44100 1 16" ] ||
    fail "the WAV is not 44100 Hz mono 16-bit"

# 3. A change, then a close: asked; Go Back keeps the window and the change.
key ctrl+Up
x_waituntil titleis "new.pat* - Plectora" || fail "the change is not marked"
key alt+F4
x_waituntil x_boxshown || fail "a close with unsaved changes did not ask"
answer Escape
sleep 0.3
ended && fail "the program ended after Go Back"
x_window 'new\.pat\* - Plectora' 2 >/dev/null || fail "the window or its change is gone after Go Back"
key alt+F4
x_waituntil x_boxshown || fail "the second close did not ask"
answer alt+d
[ "$(exitcode)" = 0 ] || fail "Discard did not end the program with code 0"
cmp -s "$work/new.pat" "$work/saved.pat" || fail "Discard wrote the pattern file"

# 4. The host's mode. Without an edit a close ends at once, with nothing written.
launch "$X_MAINTITLE" 1 0 host.raw host.pat
key alt+F4
[ "$(exitcode)" = 0 ] || fail "a close without an edit did not end the host's mode"
launch "$X_MAINTITLE" 1 0 host.raw host.pat
key ctrl+Up
key alt+F4
x_waituntil x_boxshown || fail "a close after an edit did not ask in the host's mode"
answer Escape
sleep 0.3
ended && fail "the host's mode ended after Go Back"
key alt+F4
x_waituntil x_boxshown || fail "the second close did not ask in the host's mode"
answer alt+d
[ "$(exitcode)" = 0 ] || fail "Discard did not end the host's mode with code 0"
if [ -e "$work/host.raw" ] || [ -e "$work/host.pat" ]; then fail "the host's mode wrote a file"; fi
echo "e2e-edit: passed"
