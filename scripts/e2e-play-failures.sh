#!/usr/bin/env bash
# Listening when the sound server fails, with the real program under a private X server: with
# no server "Play bar" shows its box within a second and Render and go still works; with a
# private PulseAudio server frozen by SIGSTOP, before the first play and while a bar plays, the
# window keeps answering, says so in a box, and Render and go ends the program within two
# seconds with both files written; so too with a server killed while a bar plays. A program
# installed without its audio module says that there is no output device, lights no step,
# and still renders.
# Usage: scripts/e2e-play-failures.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
source scripts/lib/pulse.sh
pulse_withx

micros() { echo "${EPOCHREALTIME/./}"; }
ms() { echo $((($(micros) - $1) / 1000)); }

# waitbox: waits up to five seconds for a message box.
waitbox() {
    local tries=0
    until x_boxshown; do
        [ $tries -ge 250 ] && return 1
        sleep 0.02
        tries=$((tries + 1))
    done
}

# start [PROGRAM]: the program on the demo pattern, once its start-up has run.
start() {
    rm -f "$work/sample.raw"
    cp docs/demo.pat "$work/pattern.pat"
    "${1:-$program}" 1 0 "$work/sample.raw" "$work/pattern.pat" 2>>"$work/program.log" &
    pid=$!
    x_mainwindow
    x_waitpixel $((CLIENT_X + 130)) $((CLIENT_Y + 17)) 0,0,0 || fail "start-up did not run"
}

# play_until_box WHAT LIMIT_MS: Space, then the box within the limit.
play_until_box() {
    local t0
    t0=$(micros)
    xdotool key space
    waitbox || fail "$1: no box"
    local took
    took=$(ms "$t0")
    echo "$1: the box after $took ms"
    [ "$took" -le "$2" ] || fail "$1: the box took $took ms, not at most $2"
    closebox "$1"
}

# closebox WHAT: Return closes the box.
closebox() {
    xdotool key Return
    X_WAIT=3 x_waituntil x_boxgone ||
        fail "$1: the box did not close"
}

# answers: a press on step 3's block switches it, so its colour changes.
answers() {
    local x=$((CLIENT_X + 173)) y=$((CLIENT_Y + 56)) before
    before=$(x_pixel "$x" "$y")
    xdotool mousemove "$x" "$y" click 1
    X_WAIT=2 x_waituntil x_pixelisnot "$x" "$y" "$before" || fail "$1: the window does not answer"
}

# render_and_end WHAT LIMIT_MS: Render and go ends the program in time, with both files.
render_and_end() {
    local t0 rc=0
    t0=$(micros)
    x_clickrender
    x_waitexit "$pid" 20 || rc=$?
    local took
    took=$(ms "$t0")
    echo "$1: Render and go ended the program after $took ms"
    [ "$rc" -eq 0 ] || fail "$1: exit code $rc, not 0"
    [ "$took" -le "$2" ] || fail "$1: ending took $took ms, not at most $2"
    [ -s "$work/sample.raw" ] || fail "$1: no sample file"
    [ "$(stat -c %s "$work/pattern.pat")" -eq 128 ] || fail "$1: no pattern file"
}

# No server at all.
export PULSE_SERVER="unix:$work/nobody.sock"
start
play_until_box "no server" 1000
render_and_end "no server" 5000

# A server that stops answering while a bar plays, then one frozen before the first play.
pulse_start
start
xdotool key space
sleep 0.5
pulse_freeze
answers "frozen while playing"
waitbox || fail "frozen while playing: no box"
xdotool key Return
render_and_end "frozen while playing" 2000

start
answers "frozen before the first play"
play_until_box "frozen before the first play" 5000
answers "frozen before the first play"
render_and_end "frozen before the first play" 2000

# A server that dies while a bar plays.
pulse_stop
pulse_start
start
xdotool key space
sleep 0.5
kill -KILL "$PULSE_PID"
wait "$PULSE_PID" 2>/dev/null || true
waitbox || fail "killed while playing: no box"
closebox "killed while playing"
answers "killed while playing"
render_and_end "killed while playing" 2000

# A server that answers, and a program installed without the module: a folder of its own,
# outside the build tree, with nothing where the module would be installed.
pulse_stop
pulse_start
mkdir -p "$work/usr/bin"
cp "$program" "$work/usr/bin/plectora"
start "$work/usr/bin/plectora"
play_until_box "without the audio module" 1000
[ "$(x_litsteps)" -eq 0 ] || fail "without the audio module: a step is drawn lit"
render_and_end "without the audio module" 2000
echo "e2e-play-failures: passed"
