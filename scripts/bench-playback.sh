#!/usr/bin/env bash
# What playing a loop costs the machine: the real program under a private X server plays the
# demo bar in a loop into a private sound server's null sink, and pacat streams the same bar in
# the same format (s16le, mono, 44100 Hz) into the same sink, asking for the same buffer as the
# program's sink. The two take turns: ROUNDS rounds of SECONDS each, the program first in even
# rounds and pacat first in odd ones, each measured alone while the other is silent, so that a
# change of the machine's load falls on both and neither's wakes disturb the other's. The
# figure is the processor time of every thread of each process (the scheduler's exact run
# time, /proc/PID/task/*/schedstat) as a share of one core over all the rounds, and the ratio
# of the two in each round (their median and range); also the program's own cost while nothing plays, measured once
# its field's caret has stopped blinking, and its busiest threads while playing.
# The sound server is PulseAudio, or PipeWire with pipewire-pulse given "pipewire". Everything
# the script starts (Xvfb, the sound server and its helpers, the program, pacat) runs pinned
# to one core (CORE, the last one by default), which the script checks: spread over the
# machine, each process's wakes cost what the cores it lands on and their idle states make
# them.
# Usage: scripts/bench-playback.sh [BUILD_DIR [SECONDS [pulseaudio|pipewire [CORE [ROUNDS]]]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-4}
server=${3:-pulseaudio}
core=${4:-$(($(nproc) - 1))}
rounds=${5:-5}
taskset -cp "$core" $$ >/dev/null
source scripts/lib/xvfb.sh
source scripts/lib/threadtimes.sh
case $server in
pulseaudio) source scripts/lib/pulse.sh ;;
pipewire) source scripts/lib/pipewire.sh ;;
*) echo "unknown sound server $server" >&2; exit 1 ;;
esac

work=$(mktemp -d)
xvfb_start
trap '${server%audio}_stop; xvfb_stop; rm -rf "$work"' EXIT
"${server%audio}_start"

# The program's sink asks for this much (src/audio/sinkworker.cpp).
bytes=$(sed -n 's/.*bufferbytes = \([0-9]*\);.*/\1/p' src/audio/sinkworker.cpp)
buffer=$((bytes * 1000 / 88200))

# total FILE: the nanoseconds of every thread in a file of threadspent's lines.
total() { awk '{ s += $2 } END { print s + 0 }' "$1"; }
# share NANOSECONDS SECONDS: as a percentage of one core.
share() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.3f", n / s / 1e7 }'; }

# The core each of the servers' threads may run on; every one must be the benchmark's.
checkpinned() {
    local pid name
    for pid in $XVFB_PID ${PULSE_PID:-} ${PIPEWIRE_PIDS:-}; do
        name=$(cat /proc/"$pid"/comm)
        for task in /proc/"$pid"/task/*; do
            [ "$(taskset -cp "${task##*/}" | sed 's/.*: //')" = "$core" ] ||
                fail "$name runs outside core $core"
        done
        printf '%s ' "$name"
    done
}

cp docs/demo.pat "$work/pattern.pat"
"$build/plectora" 1 0 "$work/sample.raw" "$work/pattern.pat" 2>"$work/program.log" &
pid=$!
x_mainwindow
x_waitpixel $((CLIENT_X + 130)) $((CLIENT_Y + 17)) 0,0,0 || fail "start-up did not run"
# Space needs the window to have the keyboard; it hands it to the tempo field, whose caret
# blinks for ten seconds and then rests.
xdotool windowfocus --sync "$(x_window "$X_MAINTITLE")"
sleep 11
threadtimes "$pid" >"$work/idle0"
sleep "$((seconds * rounds))"
threadtimes "$pid" >"$work/idle1"
threadspent "$work/idle0" "$work/idle1" >"$work/idle"

# pacat gets the bar, as plectora-render writes it, repeated for longer than it is measured.
"$build/plectora-render" --seed 1 "$work/pattern.pat" "$work/bar.raw"
bar=$(stat -c %s "$work/bar.raw")
for ((i = 0; i < (seconds + 2) * 88200 / bar + 1; i++)); do cat "$work/bar.raw"; done >"$work/loop.raw"

# program ROUND, peer ROUND: one turn of each, measured after a second of settling.
program() {
    xdotool key space
    X_WAIT=3 x_waituntil x_steplit || fail "no step is drawn lit: the bar does not play"
    sleep 1
    threadtimes "$pid" >"$work/before"
    sleep "$seconds"
    threadtimes "$pid" >"$work/after"
    xdotool key Escape
    threadspent "$work/before" "$work/after" >"$work/program$1"
}
peer() {
    pacat --raw "${PULSE_FORMAT[@]}" --latency-msec="$buffer" "$work/loop.raw" &
    local peer=$!
    sleep 1
    threadtimes "$peer" >"$work/before"
    sleep "$seconds"
    threadtimes "$peer" >"$work/after"
    kill "$peer"
    wait "$peer" 2>/dev/null || true
    threadspent "$work/before" "$work/after" >"$work/peer$1"
}
pinned=$(checkpinned)
for ((r = 0; r < rounds; r++)); do
    if ((r % 2 == 0)); then
        program "$r"
        peer "$r"
    else
        peer "$r"
        program "$r"
    fi
    echo "$(total "$work/program$r") $(total "$work/peer$r")"
done >"$work/rounds"
kill "$pid"
wait "$pid" 2>/dev/null || true

cat "$work"/program[0-9]* | awk '{ t[$1] += $2 } END { for (n in t) print n, t[n] }' >"$work/threads"
measured=$((seconds * rounds))
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "$server, $rounds rounds of $seconds s of loop playback in turns, everything on core $core"
echo "(pinned there: ${pinned}plectora pacat); share of the core, all threads, user + system"
printf 'plectora playing:                %6.3f %%\n' "$(share "$(awk '{ s += $1 } END { print s }' "$work/rounds")" "$measured")"
printf 'pacat, %3d ms buffer:            %6.3f %%\n' "$buffer" "$(share "$(awk '{ s += $2 } END { print s }' "$work/rounds")" "$measured")"
printf 'plectora, nothing playing:       %6.3f %%\n' "$(share "$(total "$work/idle")" "$measured")"
echo "plectora's threads while playing:"
sort -k2 -rn "$work/threads" | awk -v s="$measured" \
    '$2 / s / 1e7 > 0.005 { printf "  %-16s %6.3f %%\n", $1, $2 / s / 1e7 }'
awk '$2 > 0 { print $1 / $2 }' "$work/rounds" | sort -g >"$work/ratios"
printf 'ratio: %.2f, median of the rounds, which ranged from %.2f to %.2f (goal: at most 1.3)\n' \
    "$(median <"$work/ratios")" "$(head -1 "$work/ratios")" "$(tail -1 "$work/ratios")"
