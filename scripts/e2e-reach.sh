#!/usr/bin/env bash
# The menus and the keyboard as a user meets them, with real keys under a real window manager
# (Openbox, under a private X server), in the editing mode:
#   1. started on riff.pat, the file goes into Open Recent; started again untitled, Alt+F
#      opens the File menu, and its "Open Recent" (Down to it, Right, Return) opens riff.pat;
#   2. F1 asks the desktop to open the installed user guide (a stand-in xdg-open notes it);
#   3. Tab walks every control from the tempo field round to it again: each picture, shape
#      and label it reaches shows the yellow focus ring around it on the screen, the fields
#      and bars show their own focus. With a folder as second argument the screenshots of
#      the ring are kept there.
# A drop is not tried here: xdotool has no drag source; tests/qt drops a file on the window.
# Usage: scripts/e2e-reach.sh [PATH/TO/plectora [SCREENSHOT_FOLDER]]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
# shellcheck source=scripts/lib/openbox.sh
source scripts/lib/openbox.sh
# shellcheck source=scripts/lib/framedwindow.sh
source scripts/lib/framedwindow.sh
shots=${2:-}

openbox_session

PYTHONPATH=scripts/lib python3 - "$work/riff.pat" <<'PY'
import sys
from patternfile import Step, write
write(sys.argv[1], [Step(45), Step(48), Step(51, hammer=True)] + [Step(39, plays=False)] * 13)
PY
# The desktop's opener, standing in: it notes what it is asked to open.
mkdir "$work/bin"
printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

key() { xdotool key --delay 80 "$@"; }
title() { xdotool getwindowname "$main"; }
titleis() { [ "$(title)" = "$1" ]; }
# launch TITLE-REGEX ARGS...: the program in $work, its main window found, framed and focused.
launch() {
    local regex=$1
    shift
    (cd "$work" && PATH="$work/bin:$PATH" exec "$program" "$@") &
    pid=$!
    main=$(x_window "$regex") || true
    [ -n "$main" ] || fail "the main window did not appear"
    x_framedwindow "$main"
    x_waitfocus "$main"
}
quit() {
    key ctrl+q
    x_waitexit "$pid" 10 || fail "Ctrl+Q did not end the program"
    pid=
}

# 1. Open Recent, kept between runs; Alt+F.
launch '^riff\.pat - Plectora$' --edit riff.pat
quit
launch '^Untitled - Plectora$' --edit
menuarea() { import -window root -crop "200x200+$CLIENT_X+$CLIENT_Y" -depth 8 rgb:- | md5sum; }
closed=$(menuarea)
key alt+f
x_waituntil sh -c "[ \"\$(import -window root -crop 200x200+$CLIENT_X+$CLIENT_Y -depth 8 rgb:- | md5sum)\" != '$closed' ]" ||
    fail "Alt+F did not open the File menu"
# Clear pattern, Render and go, Cancel, New, Open..., then Open Recent.
key Down Down Down Down Down Right Return
x_waituntil titleis "riff.pat - Plectora" || fail "Open Recent did not open riff.pat: $(title)"

# 2. F1: the user guide.
key F1
x_waituntil test -s "$work/opened" || fail "F1 asked the desktop to open nothing"
grep -q '/doc/plectora/README.md$' "$work/opened" || fail "F1 opened $(cat "$work/opened")"

# 3. Tab round every control, the ring on the screen around each picture, shape and label.
# The ring's yellow pixels in the client area.
yellow() {
    import -window root -crop "742x361+$CLIENT_X+$CLIENT_Y" -depth 8 rgb:- |
        python3 -c 'import sys; print(sys.stdin.buffer.read().count(bytes((255, 215, 0))))'
}
ringed=0
stops=0
for _ in $(seq 200); do
    key Tab
    stops=$((stops + 1))
    sleep 0.05
    count=$(yellow)
    if [ "$count" -gt 20 ]; then
        ringed=$((ringed + 1))
        if [ -n "$shots" ] && [ $((ringed % 12)) -eq 1 ]; then
            mkdir -p "$shots"
            import -window root -crop "742x361+$CLIENT_X+$CLIENT_Y" "$shots/ring-$ringed.png"
        fi
    fi
    # Past Render and go, round at the tempo field again: no ring, the field's own cursor.
    if [ "$ringed" -gt 0 ] && [ "$count" -eq 0 ]; then break; fi
done
# 16 numbers, 16 blocks, 36 fret positions, 4 switches, play, Render and go.
[ "$ringed" -eq 74 ] || fail "the focus ring showed around $ringed controls of 74 ($stops Tabs)"
quit
echo "e2e-reach: passed ($ringed controls ringed in $stops Tabs; Alt+F, Open Recent, F1)"
