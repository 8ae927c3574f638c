#!/usr/bin/env bash
# The keyboard alone, as the host starts the program, under a real window manager (Openbox,
# under a private X server): a riff keyed in on five steps (notes, a hammer-on, a step's
# damping, a step switched on), tempo and shuffle typed into their fields, steel and decay
# chosen from the Edit menu, the whole pattern moved up 3 in the Transpose dialog opened with
# F10 and the arrows, then Ctrl+Return. The decay reminder must stand over the main window, and
# the stored pattern must hold exactly the riff, the sample file the length plectora-render
# gives it.
# Usage: scripts/e2e-keyboard.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
renderer="$(dirname "$program")/plectora-render"
# shellcheck source=scripts/lib/openbox.sh
source scripts/lib/openbox.sh
# shellcheck source=scripts/lib/framedwindow.sh
source scripts/lib/framedwindow.sh
[ -x "$renderer" ] || fail "no plectora-render beside $program"

work=$(mktemp -d)
pid=
wm=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT

# Keyed on the default pattern (every step silent on E0, 39): step 1 five semitones up (A2,
# 44); step 2 three (G2, 42); step 3 seven (B2, 47) and a hammer-on; step 4 an octave (E3, 53)
# damped 3; step 5 switched on. Transpose +3 moves every note, silent steps' too.
PYTHONPATH=scripts/lib python3 - "$work/expected.pat" <<'PY'
import sys
from patternfile import Step, write
steps = [Step(48), Step(46), Step(50, hammer=True), Step(56, damp=3), Step(42)]
steps += [Step(42, plays=False)] * 11
write(sys.argv[1], steps, tempo=96, shuffle=25, decay=True)
PY

xvfb_start
openbox_start "$work"
wm=$OPENBOX_PID

"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" &
pid=$!
main=$(x_window "$X_MAINTITLE") || true
[ -n "$main" ] || fail "the main window did not appear"
x_framedwindow "$main"
x_waitfocus "$main"
# The nylon lamp lit shows that start-up has run.
red() { IFS=, read -r r g _ <<<"$(x_pixel $((CLIENT_X + $1)) $((CLIENT_Y + $2)))"; [ "$r" -gt 150 ] && [ "$g" -lt 100 ]; }
x_waituntil red 669 205 || fail "start-up did not run"

keys() { xdotool key --delay 60 "$@"; }
times() { local n=$1 key=$2; for _ in $(seq "$n"); do keys "$key"; done; }

# The focus starts in the tempo field, the first of the tab order.
keys ctrl+a; xdotool type --delay 40 96; keys Tab
keys ctrl+a; xdotool type --delay 40 25; keys Tab

times 5 ctrl+Up
keys ctrl+Right; times 3 ctrl+Up
keys ctrl+Right; times 7 ctrl+Up; keys ctrl+h
keys ctrl+Right; keys ctrl+shift+Up; times 3 ctrl+Prior
keys ctrl+Right ctrl+Delete

# F10 opens the File menu at its first item; Right walks to the Edit menu, the fifth, whose
# last items are "String material" and "Output type".
keys F10 Right Right Right Right Up Up Return
keys F10 Right Right Right Right Up Return

# "Transpose..." is the first item of Manipulate; Up three times, Return transposes.
keys F10 Right Return
dialog=$(x_window '^Transpose\.\.\.$') || true
[ -n "$dialog" ] || fail "the Transpose dialog did not open from the keyboard"
keys Up Up Up Return
x_waituntil sh -c "! xdotool search --onlyvisible --name '^Transpose\\.\\.\\.\$' >/dev/null" ||
    fail "Return did not close the Transpose dialog"

keys ctrl+Return
box=$(x_window '^Information$' 20) || true
[ -n "$box" ] || fail "Ctrl+Return did not render: no decay reminder"
# The reminder belongs to the main window and stands over it.
[ "$(xprop -id "$box" WM_TRANSIENT_FOR)" = "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$main")" ] ||
    fail "the decay reminder is not transient for the main window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING)
[[ "$stacking" == *"$(printf '0x%x' "$main"), "*"$(printf '0x%x' "$box")"* ]] ||
    fail "the decay reminder is not above the main window: $stacking"

if ! cmp -s "$work/expected.pat" "$work/pattern.pat"; then
    fail "the stored pattern is not the keyed riff (byte, expected, stored in octal):" \
        "$(cmp -l "$work/expected.pat" "$work/pattern.pat" 2>&1 | head -8)"
fi
"$renderer" "$work/pattern.pat" "$work/rendered.raw" || fail "plectora-render failed"
[ "$(stat -c %s "$work/sample.raw")" -eq "$(stat -c %s "$work/rendered.raw")" ] ||
    fail "the sample file has $(stat -c %s "$work/sample.raw") bytes, plectora-render gives $(stat -c %s "$work/rendered.raw")"

keys Return
rc=0
x_waitexit "$pid" 20 || rc=$?
pid=
[ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
echo "e2e-keyboard: passed"
