#!/usr/bin/env bash
# Listening through PipeWire, the sound server of Debian's desktop: the real program under a
# private X server plays through a private PipeWire, WirePlumber and pipewire-pulse
# (scripts/lib/pipewire.sh). On a 48 kHz graph, which resamples the program's 44100 Hz
# stream, the bar is played PLAYS times in the one process; every recording must hold the
# whole loop without a dropout (a run of exact zeros, a starved graph cycle), and every play
# must get the buffer the first one got. Then, with the graph forced to 44100 Hz, a recording
# must hold the sample file that Render and go writes, twice in a row, bit for bit.
# With BUSY, that many busy loops share three cores with the servers, the program and the
# recorder, to play on a loaded machine.
# Usage: scripts/e2e-play-pipewire.sh [PATH/TO/plectora [PLAYS [BUSY]]]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
plays=${2:-3}
busy=${3:-0}
source scripts/lib/pipewire.sh
# shellcheck source=scripts/lib/keepfailed.sh
source scripts/lib/keepfailed.sh

work=$(mktemp -d)
loops=()
xvfb_start
trap 'kill "${loops[@]}" 2>/dev/null || true; pipewire_stop; xvfb_stop; rm -rf "$work"' EXIT
pipewire_start 48000
cp docs/demo.pat "$work/pattern.pat"

"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" 2>"$work/program.log" &
pid=$!
x_mainwindow
x_waitpixel $((CLIENT_X + 130)) $((CLIENT_Y + 17)) 0,0,0 || fail "start-up did not run"
# At 240 beats a minute a bar lasts about a second.
xdotool mousemove $((CLIENT_X + 644)) $((CLIENT_Y + 37)) click --repeat 3 1
xdotool type 240

pin=()
if [ "$busy" -gt 0 ]; then
    cores="$(($(nproc) - 3))-$(($(nproc) - 1))"
    pin=(taskset -c "$cores")
    for p in $PIPEWIRE_PIDS $PULSE_KEEPALIVE $pid; do
        taskset -a -p -c "$cores" "$p" >/dev/null
    done
    for ((i = 0; i < busy; i++)); do
        "${pin[@]}" sh -c 'while :; do :; done' &
        loops+=($!)
    done
fi

# play SECONDS RECORDING: Space, SECONDS of the loop recorded, Escape; sets LATENCY to what the
# server made of the stream's buffer.
play() {
    "${pin[@]}" parec -d nullout.monitor --latency-msec=5 "${PULSE_FORMAT[@]}" >"$2" &
    # shellcheck disable=SC2034 # pulse_endrecording ends it
    RECORD_PID=$!
    sleep 0.3
    xdotool key space
    sleep 0.5
    LATENCY=$(pactl list sink-inputs | sed -n 's/.*node.latency = "\(.*\)"/\1/p')
    sleep "$1"
    xdotool key Escape
    sleep 0.3
    pulse_endrecording
}

dropouts=0
for ((n = 1; n <= plays; n++)); do
    play 1.8 "$work/play$n.raw"
    [ -n "$LATENCY" ] || fail "play $n: the program's stream was not seen"
    [ "$n" -eq 1 ] && first=$LATENCY
    [ "$LATENCY" = "$first" ] ||
        fail "play $n: the stream's latency is $LATENCY, the first play's $first: the buffer shrank"
    python3 scripts/lib/dropouts.py "$work/play$n.raw" 2 >"$work/check" 2>&1 || {
        dropouts=$((dropouts + 1))
        echo "play $n ($work/play$n.raw): $(cat "$work/check")"
    }
done
[ "$dropouts" -eq 0 ] || keep_failed "$(dirname "$program")" e2e-play-pipewire "$work"
echo "48 kHz graph: $plays plays, stream latency $first, $dropouts with a dropout" \
    "(busy loops: $busy)"
[ "$dropouts" -eq 0 ] || fail "$dropouts of $plays plays held a dropout"

# At the program's own rate the graph resamples nothing. A machine busy with other tests can
# spoil one recording mid-bar, so the bar is played and recorded twice, and one of the two must
# be the sample file; wrong samples from the program spoil both. The recordings of a run where
# one is not the sample file are kept (keep_failed), to show how it differs.
pw-metadata -n settings 0 clock.force-rate 44100 >/dev/null
sleep 0.5
play 2.4 "$work/exact1.raw"
play 2.4 "$work/exact2.raw"
x_renderandgo "$pid"
exact=0
for n in 1 2; do
    if python3 scripts/lib/recording.py "$work/exact$n.raw" "$work/sample.raw" 2 >"$work/check" 2>&1; then
        exact=$((exact + 1))
    else
        echo "44.1 kHz play $n ($work/exact$n.raw): $(cat "$work/check")"
    fi
done
[ "$exact" -eq 2 ] || keep_failed "$(dirname "$program")" e2e-play-pipewire "$work"
echo "44.1 kHz graph: $exact of 2 recordings are the sample file"
[ "$exact" -ge 1 ] || fail "on a 44.1 kHz graph no recording is the sample file"
echo "e2e-play-pipewire: passed"
