#!/usr/bin/env bash
# What playing a loop costs the machine: the real program under a private X server plays the
# demo bar in a loop into a private sound server's null sink while pacat streams the same bar
# in the same format (s16le, mono, 44100 Hz) into the same sink, asking for the same buffer as
# the program's sink; both are measured over the same SECONDS, so that a change of the
# machine's load falls on both. The figure is the processor time of every thread of each
# process (the scheduler's exact run time, /proc/PID/task/*/schedstat) as a share of one
# core; also the program's own cost while nothing plays, and its busiest threads.
# The sound server is PulseAudio, or PipeWire with pipewire-pulse given "pipewire". Everything
# the script starts runs on one core (CORE, the last one by default): spread over the machine,
# each process's wakes cost what the cores it lands on and their idle states make them, and
# runs of the same code gave ratios from 1.27 to 1.55.
# Usage: scripts/bench-playback.sh [BUILD_DIR [SECONDS [pulseaudio|pipewire [CORE]]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-20}
server=${3:-pulseaudio}
core=${4:-$(($(nproc) - 1))}
taskset -cp "$core" $$ >/dev/null
source scripts/lib/xvfb.sh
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

# runtimes PID: "THREAD NANOSECONDS" for every thread of the process so far.
runtimes() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s\n' "$(tr ' ' _ <"$task/comm")" "$(cut -d' ' -f1 "$task/schedstat")"
    done
}
# share BEFORE AFTER: the percentage of one core taken between the two, per thread and "all".
share() {
    awk -v s="$seconds" 'NR == FNR { before[FNR] = $2; next }
        { d = $2 - before[FNR]; all += d; t[$1] += d }
        END { for (n in t) printf "%s %.3f\n", n, t[n] / s / 1e7; printf "all %.3f\n", all / s / 1e7 }' \
        "$1" "$2"
}

cp docs/demo.pat "$work/pattern.pat"
"$build/plectora" 1 0 "$work/sample.raw" "$work/pattern.pat" 2>"$work/program.log" &
pid=$!
x_mainwindow
x_waitpixel $((CLIENT_X + 130)) $((CLIENT_Y + 17)) 0,0,0 || fail "start-up did not run"
# Space needs the window to have the keyboard; it hands it to the tempo field, whose cursor
# then blinks, playing or not, so both figures have it.
xdotool windowfocus --sync "$(x_window "$X_MAINTITLE")"
runtimes "$pid" >"$work/idle0"
sleep "$seconds"
runtimes "$pid" >"$work/idle1"

# pacat gets the bar, as plectora-render writes it, repeated for longer than it is measured.
"$build/plectora-render" --seed 1 "$work/pattern.pat" "$work/bar.raw"
bar=$(stat -c %s "$work/bar.raw")
for ((i = 0; i < (seconds + 3) * 88200 / bar + 1; i++)); do cat "$work/bar.raw"; done >"$work/loop.raw"
pacat --raw "${PULSE_FORMAT[@]}" --latency-msec="$buffer" "$work/loop.raw" &
peer=$!
xdotool key space
X_WAIT=3 x_waituntil x_steplit || fail "no step is drawn lit: the bar does not play"
sleep 1
runtimes "$pid" >"$work/play0"
runtimes "$peer" >"$work/peer0"
sleep "$seconds"
runtimes "$pid" >"$work/play1"
runtimes "$peer" >"$work/peer1"
kill "$peer"
wait "$peer" 2>/dev/null || true
xdotool key Escape
kill "$pid"
wait "$pid" 2>/dev/null || true

share "$work/play0" "$work/play1" >"$work/play"
share "$work/peer0" "$work/peer1" >"$work/peer"
share "$work/idle0" "$work/idle1" >"$work/idle"
all() { awk '$1 == "all" { print $2 }' "$1"; }
echo "$server, $seconds s of loop playback on core $core, share of it (all threads, user + system)"
printf 'plectora playing:               %6.3f %%\n' "$(all "$work/play")"
printf 'pacat, %3d ms buffer, alongside: %6.3f %%\n' "$buffer" "$(all "$work/peer")"
printf 'plectora, nothing playing:       %6.3f %%\n' "$(all "$work/idle")"
echo "plectora's threads while playing:"
grep -v '^all ' "$work/play" | sort -k2 -rn | awk '$2 > 0.005 { printf "  %-16s %6.3f %%\n", $1, $2 }'
awk -v p="$(all "$work/play")" -v q="$(all "$work/peer")" \
    'BEGIN { printf "ratio: %.2f (goal: under 1.5)\n", (q > 0 ? p / q : 0) }'
