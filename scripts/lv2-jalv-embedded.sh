#!/usr/bin/env bash
# jalv.gtk3 on a private dummy JACK server, under Xvfb with Openbox, takes the instrument's
# X11 UI: the editor's window inside jalv's own, which takes the editor's size. While the
# transport rolls docs/demo.pat at 120 bpm, the step played is lit, and a real click switches
# step 3 off: the bars recorded before it are the pattern's, those from the next bar line on
# the edited pattern's, bit for bit. With the pointer outside the window, Ctrl+Z (a key jalv
# has and passes on) undoes the click. The editor killed leaves an empty frame and jalv
# running; jalv's window closed, jalv ends. In a second run the window is closed with the
# editor open: the editor ends with it. With SHOT, jalv's window, rolling, is saved there.
# Usage: scripts/lv2-jalv-embedded.sh BUILD_FOLDER [SHOT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
shot=${2:+$(realpath -m "$2")}
source scripts/lib/jalvdesktop.sh
jalv_desktop lv2-jalv-embedded "$1"
bar=88200 bars=6
cp docs/demo.pat "$work/riff.pat"
# The click switches step 3 (on in the pattern) off: its level, the fourth byte of its record.
python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); assert b[19]; b[19] = 0; open(sys.argv[2], "wb").write(b)' \
    "$work/riff.pat" "$work/edited.pat"
jalv_renders "$work/riff.pat" before
jalv_renders "$work/edited.pat" after

# opened RUN: jalv.gtk3 on the pattern; waits for the painted editor inside jalv's window,
# sets editor (its process) and host (jalv's window).
opened() {
    mkdir "$work/$1"
    JALV_PROGRAM=jalv.gtk3 jalv_start "$build" "$work/$1" "$work/riff.pat" ||
        fail "the JACK server did not start"
    local wid id
    wid=$(x_window "$X_MAINTITLE" 20) || true
    [ -n "$wid" ] || fail "jalv.gtk3 showed no editor"
    grep -q 'UI: *urn:plectora:lv2#editor-embedded' "$work/$1/jalv.log" || fail "jalv.gtk3 chose another UI"
    x_framedwindow "$wid"
    editor=$(xdotool getwindowpid "$wid")
    host=''
    for id in $(xdotool search --onlyvisible --class '^Jalv\.gtk3$'); do
        [ "$(xdotool getwindowname "$id")" != Plectora ] || host=$id
    done
    [ -n "$host" ] || fail "jalv's window is not found"
    x_inside "$wid" "$host" || fail "the editor's window is not inside jalv's"
    local width=$WIDTH height=$HEIGHT
    # shellcheck disable=SC2034 # SCREEN and WINDOW: set by x_geometry, kept local here
    local X Y WIDTH HEIGHT SCREEN WINDOW
    x_geometry "$host"
    if [ "$WIDTH" -lt "$width" ] || [ "$HEIGHT" -lt "$height" ]; then
        fail "jalv's window, $WIDTH x $HEIGHT, did not take the editor's size, $width x $height"
    fi
}
closehost() { # jalv's window closed as a user closes it
    xdotool windowactivate --sync "$host" key alt+F4
    x_waituntil sh -c "! kill -0 $JALV_PID 2>/dev/null" || fail "jalv did not end with its window"
}
blockis() { # step, colour
    local bx by
    read -r bx by <<<"$(x_stepblock "$1")"
    x_pixelis $((CLIENT_X + bx)) $((CLIENT_Y + by)) "$2"
}
blockisnot() { ! blockis "$@"; }

opened rolled
jalv_record $((bars * bar)) $((bars * bar)) 120 >"$work/rolling" &
roll=$!
X_WAIT=10 x_waituntil test -s "$work/rolling" || fail "the transport did not roll"
x_waituntil x_steplit || fail "the step jalv plays is not lit"
if [ -n "$shot" ]; then
    x_framegeometry "$host"
    import -window root -crop "$((FW + 40))x$((FH + 40))+$((FX - 20))+$((FY - 20))" +repage "$shot"
fi
sleep 2.5 # into the second bar
blockis 3 0,0,0 || fail "step 3 is not on before the click"
read -r bx by <<<"$(x_stepblock 3)"
clicked=$(date +%s.%N)
click "$bx" "$by"
x_waituntil blockisnot 3 0,0,0 || fail "the click did not switch step 3 off"
wait "$roll" || fail "the transport client failed"

# The keyboard: jalv holds the focus and passes the key on to the UI's window.
xdotool mousemove 0 0
xdotool windowactivate --sync "$host" key ctrl+z
x_waituntil blockis 3 0,0,0 || fail "Ctrl+Z, typed in jalv's window, did not reach the editor"

# The editor killed: jalv runs on, its window holds an empty frame.
kill -KILL "$editor"
x_waituntil sh -c "! kill -0 $editor 2>/dev/null" || fail "the editor did not end"
sleep 1
kill -0 "$JALV_PID" 2>/dev/null || fail "jalv ended with its editor"
x_waitpixel $((CLIENT_X + 560)) $((CLIENT_Y + 90)) 0,0,0 || fail "the killed editor's window is still shown"
closehost
jalv_stop

# The window closed with the editor open: the editor ends with it.
opened closed
closehost
X_WAIT=10 x_waituntil sh -c "! kill -0 $editor 2>/dev/null" || fail "the editor outlived jalv"

# The frame of the transport at the click, from the wall clock; the edit is heard from the
# next bar line that it reaches (the idle calls at 30 Hz, a JACK cycle and the worker's
# render: well under 0.1 s).
at=$(python3 -c 'import sys; print(int((float(sys.argv[1]) - float(sys.argv[2])) * 44100))' \
    "$clicked" "$(cat "$work/rolling")")
mapfile -t found < <(python3 scripts/lib/lv2bars.py which "$work/rolled/recorded.f32" $bar $bars \
    "$work/loop-before.raw" "$work/decay-before.raw" "$work/loop-after.raw" "$work/decay-after.raw")
echo "lv2-jalv-embedded: clicked at frame $at; bars: ${found[*]} (1 the pattern, 2 the edited one)"
nextbar() { echo $(($1 / bar + 1)); }
earliest=$(nextbar $((at - 2205))) latest=$(nextbar $((at + 4410)))
[ "$latest" -lt "$bars" ] || fail "the edit came too late to be heard"
for ((k = 0; k < bars; k++)); do
    now=${found[$k]}
    [ "$now" -ne 0 ] || fail "bar $k is neither pattern"
    [ $k -ge "$earliest" ] || [ "$now" -eq 1 ] || fail "bar $k is the edited pattern too early"
    [ $k -lt "$latest" ] || [ "$now" -eq 2 ] || fail "bar $k is still the pattern before the edit"
done
echo "lv2-jalv-embedded: passed"
