#!/usr/bin/env bash
# Listening as the user does: the real program under a private X server, playing through a
# private PulseAudio server whose null sink is recorded. The tempo is typed into its field and
# Space pressed there, and the string material changed while the bar plays; from a bar line
# after that the recording must hold the sample file that Render and go then writes,
# twice in a row with no gap, while the step being heard is drawn lit; after Escape, silence.
# Until Space nothing about audio is loaded.
# Usage: scripts/e2e-play.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
source scripts/lib/pulse.sh
pulse_withx
pulse_start
cp docs/demo.pat "$work/pattern.pat"

"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" &
pid=$!
x_mainwindow
x_waitpixel $((CLIENT_X + 130)) $((CLIENT_Y + 17)) 0,0,0 || fail "start-up did not run"
# Before the first play nothing about audio is loaded, and the sound server has not been called.
! grep -q -e plectora-sink -e libpulse "/proc/$pid/maps" ||
    fail "the sink module or the sound server's library is loaded before any play"
! pactl list clients | grep -q "application.process.id = \"$pid\"" ||
    fail "the program reached the sound server before any play"

# At 240 beats a minute a bar lasts about a second.
xdotool mousemove $((CLIENT_X + 644)) $((CLIENT_Y + 37)) click --repeat 3 1
xdotool type 240
pulse_record "$work/recording.raw"
xdotool key space

X_WAIT=3 x_waituntil x_steplit || fail "no step is drawn lit while the bar plays"
grep -q plectora-sink "/proc/$pid/maps" || fail "the sink module is not seen loaded while playing"
# The material button while the bar plays: heard from a bar line after it.
xdotool mousemove $((CLIENT_X + 648)) $((CLIENT_Y + 196)) click 1
# The new bar starts at the latest a bar and a buffer after the click: two passes of it.
sleep 4.2
xdotool key Escape
sleep 0.3
[ "$(x_litsteps)" -eq 0 ] || fail "a step is still drawn lit after Stop"
sleep 0.5
pulse_endrecording

x_renderandgo "$pid"
tempo=$(od -An -tu2 -j4 -N2 "$work/pattern.pat" | tr -d ' ')
[ "$tempo" -eq 240 ] || fail "the stored tempo is $tempo, not 240: the space was typed"
# Record 1's first byte is the string material.
[ "$(od -An -tu1 -N1 "$work/pattern.pat")" != "$(od -An -tu1 -N1 docs/demo.pat)" ] ||
    fail "the string material was not changed while the bar played"
python3 scripts/lib/recording.py "$work/recording.raw" "$work/sample.raw" 2 0.5 ||
    fail "the recording is not the sample file"
echo "e2e-play: passed"
