#!/usr/bin/env bash
# Undo, redo and the edit keys in the real program under a private X server, with real key
# events, in four sessions that each end with Render and go:
#   1. a riff entered with the pointer, "Clear pattern", Ctrl+Z: the stored pattern is the riff;
#   2. "Randomize all" twice, Ctrl+Z: the window shows the first throw again, and the stored
#      pattern, opened in a new session, shows it too;
#   3. a transposition undone (Ctrl+Z) and redone (Ctrl+Shift+Z): the stored riff is moved;
#   4. a riff entered with the keys alone: cursor moves, note moves, step switches, hammer-on.
# Usage: scripts/e2e-undo.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT

# writepattern FILE ADVANCEMODE STEP:NOTE:LEVEL:HAMMER...: the 128 bytes Render and go stores
# for those steps (every other step silent on E0) with nylon, tempo 120, shuffle 0, global
# damping 0, loop, version 1 and the auto advance mode (off, each or checked), as a session
# started without a file leaves them.
writepattern() {
    PYTHONPATH=scripts/lib python3 - "$@" <<'PY'
import sys
from patternfile import Step, write
path, advance, given = sys.argv[1], sys.argv[2], sys.argv[3:]
steps = [Step(39, plays=False) for _ in range(16)]
for step in given:
    k, note, level, hammer = map(int, step.split(":"))
    steps[k - 1] = Step(note, level=level, hammer=hammer)
write(path, steps, nylon=True, advance=advance)
PY
}

# launch NAME [PATTERN]: a session on $work/NAME.pat (a copy of PATTERN when given).
launch() {
    [ -n "${2:-}" ] && cp "$2" "$work/$1.pat"
    sample="$work/$1.raw" pattern="$work/$1.pat"
    "$program" 1 0 "$sample" "$pattern" &
    pid=$!
    x_mainwindow
    mainwindow=$(x_window "$X_MAINTITLE")
    # Without a window manager nothing gives a new window the keyboard focus.
    xdotool windowfocus --sync "$mainwindow"
}

# The pointer rests on the empty end of the menu bar, where no tooltip opens.
rest() { xdotool mousemove $((X + WIDTH - 4)) $((Y + MENU / 2)); }

key() { xdotool key --delay 40 "$@"; }
black=0,0,0
grey=128,128,128
green=127,191,127

# menuitem N K: the K-th item of the N-th menu, chosen with the keys in the opened menu.
menuitem() {
    local title item before
    title=$(x_menutitle "$1")
    [ -n "$title" ] || fail "no menu $1 in the menu bar"
    item=$((Y + MENU + 12))
    before=$(x_pixel "$title" "$item")
    xdotool mousemove "$title" $((Y + MENU / 2)) click 1
    x_waituntil x_pixelisnot "$title" "$item" "$before" || fail "menu $1 did not open"
    for _ in $(seq "$2"); do key Down; done
    key Return
    rest
}

# What the window shows left of the settings column (whose fields blink their text cursor).
shot() {
    import -window root -crop "616x361+$CLIENT_X+$CLIENT_Y" -depth 8 rgb:- | md5sum | cut -c1-32
}
shotis() { [ "$(shot)" = "$1" ]; }
shotisnot() { ! shotis "$1"; }

render() {
    x_renderandgo "$pid"
    pid=
}

# storedis EXPECTED WHAT: the session's stored pattern is EXPECTED.
storedis() {
    cmp -s "$1" "$pattern" ||
        fail "$2 (byte, expected, stored in octal): $(cmp -l "$1" "$pattern" 2>&1 | head -5)"
}

xvfb_start

# 1. A riff with each-step auto advance, wiped and brought back.
writepattern "$work/riff.expected" each 1:45:100:0 2:47:100:0 3:48:100:1 4:53:100:0
launch riff
click 484 36 # auto advance: each step
click 52 260
waitpixel "$(blockx 1)" 56 "$black" "step 1 was not entered"
click 228 260
click 328 260 3
waitpixel "$(blockx 3)" 56 "$grey" "step 3 was not entered"
click 228 240
waitpixel "$(blockx 4)" 56 "$black" "step 4 was not entered"
menuitem 1 1 # File, Clear pattern
waitpixel "$(blockx 1)" 56 "$green" "Clear pattern did not clear"
key ctrl+z
waitpixel "$(blockx 3)" 56 "$grey" "Ctrl+Z did not bring the riff back"
render
storedis "$work/riff.expected" "the stored pattern is not the riff"

# 2. Two throws and back to the first.
launch throws
rest
start=$(shot)
menuitem 2 2 # Manipulate, Randomize all
x_waituntil shotisnot "$start" || fail "Randomize all changed nothing"
sleep 0.3
first=$(shot)
menuitem 2 2
x_waituntil shotisnot "$first" || fail "the second throw changed nothing"
key ctrl+z
x_waituntil shotis "$first" || fail "Ctrl+Z did not show the first throw again"
render
launch reopened "$work/throws.pat"
rest
x_waituntil shotis "$first" || fail "the stored pattern is not the first throw"
render

# 3. Transpose up 3 along single strings, undone and redone; the silent steps on E0 move too.
writepattern "$work/transpose.source" off 1:40:100:0 2:46:100:0 3:52:0:0 4:58:100:1 5:70:100:0
# shellcheck disable=SC2046
writepattern "$work/transpose.expected" off 1:43:100:0 2:49:100:0 3:55:0:0 4:61:100:1 5:73:100:0 \
    $(for k in $(seq 6 16); do echo "$k:42:0:0"; done)
launch transpose "$work/transpose.source"
waitpixel "$(blockx 1)" 56 "$black" "start-up did not show the riff"
rest
before=$(shot)
menuitem 2 1 # Manipulate, Transpose...
x_transposeby 3
# The closed dialog hands the keyboard focus back to no one either.
xdotool windowfocus --sync "$mainwindow"
rest
x_waituntil shotisnot "$before" || fail "Transpose changed nothing"
sleep 0.3
moved=$(shot)
key ctrl+z
x_waituntil shotis "$before" || fail "Ctrl+Z did not undo the transposition"
key ctrl+shift+z
x_waituntil shotis "$moved" || fail "Ctrl+Shift+Z did not redo the transposition"
render
storedis "$work/transpose.expected" "the stored riff is not moved up 3"

# 4. Keys alone, the focus in the tempo field where it starts. Step 1: six semitones up from
# E0 and one down, ending on a0; step 2: an octave up, hammer-on; step 4 switched on; step 16
# reached by wrapping back from step 1, one semitone down (at the bottom: only switched on) and
# one up.
writepattern "$work/keys.expected" off 1:45:100:0 2:53:100:1 4:39:100:0 16:40:100:0
launch keys
key ctrl+Up
waitpixel "$(blockx 1)" 56 "$black" "Ctrl+Up did not switch step 1 on"
key ctrl+Up ctrl+Up ctrl+Up ctrl+Up ctrl+Up ctrl+Down
key ctrl+Right ctrl+shift+Up ctrl+h
waitpixel "$(blockx 2)" 56 "$grey" "step 2 did not become a hammer-on"
key ctrl+Right ctrl+Right ctrl+Delete
waitpixel "$(blockx 4)" 56 "$black" "Ctrl+Delete did not switch step 4 on"
key ctrl+Left ctrl+Left ctrl+Left ctrl+Left ctrl+Down ctrl+Up
waitpixel "$(blockx 16)" 56 "$black" "step 16 was not reached by wrapping"
render
storedis "$work/keys.expected" "the stored pattern is not the riff entered with the keys"

echo "e2e-undo: passed"
