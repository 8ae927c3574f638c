# shellcheck shell=bash
# Sourced by the plugin's scripts: jalv, an independent LV2 host, on a private dummy JACK
# server, and the tests' transport client that rolls and records it.
#
#   source scripts/lib/jalvhost.sh
#   trap 'jalv_stop; ...' EXIT       # the caller's trap ends the server and jalv
#   jalv_start BUILD WORK PATTERN   # a session holding PATTERN (JALV_OPTIONS: more of jalv's;
#                                   # JALV_PROGRAM: jalv.gtk3 for jalv's own window); fails if no server comes up
#   jalv_record FRAMES CHANGE BPM   # WORK/recorded.f32; prints the wall time of frame 0;
#                                   # fails unless jalv runs the build's plugin and no other
#
# The dummy driver runs in real time: FRAMES / 44100 seconds.

# shellcheck source=scripts/lib/keepfailed.sh
source "$(dirname "${BASH_SOURCE[0]}")/keepfailed.sh"
# shellcheck source=scripts/lib/lv2path.sh
source "$(dirname "${BASH_SOURCE[0]}")/lv2path.sh"

jalv_stop() {
    exec 3>&- # the end of jalv's input: its console returns
    if [ -n "${JALV_PID:-}" ]; then kill "$JALV_PID" 2>/dev/null || true; wait "$JALV_PID" 2>/dev/null || true; fi
    if [ -n "${JACK_PID:-}" ]; then kill "$JACK_PID" 2>/dev/null || true; wait "$JACK_PID" 2>/dev/null || true; fi
    JALV_PID='' JACK_PID=''
}

# The logs of the server, jalv and the client, for a failure's message; the work folder is
# kept.
jalv_logs() {
    local log
    for log in "$JALV_WORK"/*.log; do echo "== $log"; tail -20 "$log"; done
    keep_failed "$JALV_BUILD" "$(basename "$0" .sh)" "$JALV_WORK"
}

# Starts the dummy server and returns once it answers. JACK runs only a few servers at a time
# (8) for all users of the machine: while other tests hold them all, it waits for one to end.
jalv_server() {
    local waitclient=$1 attempt
    for attempt in $(seq 20); do
        # 360 frames a period: the bar lines at 120 and 140 bpm fall on period starts. In
        # synchronous mode a client that is late on a loaded machine delays the cycle instead
        # of losing it, so that the recording holds every frame.
        timeout 120 jackd --no-realtime --sync -n "$JALV_SERVER" -d dummy -r 44100 -p 360 \
            >"$JALV_WORK/jackd.log" 2>&1 &
        JACK_PID=$!
        for _ in $(seq 300); do
            kill -0 "$JACK_PID" 2>/dev/null || break
            JACK_NO_START_SERVER=1 jack_wait -n "$waitclient" -s "$JALV_SERVER" -c 2>/dev/null |
                grep -qx running && return 0
            sleep 0.1
        done
        kill "$JACK_PID" 2>/dev/null || true
        wait "$JACK_PID" 2>/dev/null || true
        JACK_PID=''
        grep -q "Too many servers already active" "$JALV_WORK/jackd.log" || return 1
        cp "$JALV_WORK/jackd.log" "$JALV_WORK/jackd-$attempt.log"
        sleep 2
    done
    return 1
}

jalv_start() {
    JALV_BUILD=$1 JALV_WORK=$2
    local pattern=$3
    # A client's socket is named after the client alone, whatever its server: every name is
    # this run's own, or two runs that open a client at the same moment take each other's.
    local id="$$-$RANDOM"
    JALV_SERVER="plectora-server-$id" JALV_CLIENT="plectora-jalv-$id"
    # A session as jalv saves one, holding the pattern's path.
    mkdir "$JALV_WORK/session"
    cat >"$JALV_WORK/session/state.ttl" <<TTL
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
<> a pset:Preset ;
	lv2:appliesTo <urn:plectora:lv2> ;
	state:state [ <urn:plectora:lv2#pattern> <file://$pattern> ] .
TTL
    # jalv started before the server answers would start a server of that name itself, with
    # ALSA: the dummy server then finds its name taken, and neither runs.
    jalv_server "plectora-wait-$id" || return 1
    mkfifo "$JALV_WORK/jalv.in"
    exec 3<>"$JALV_WORK/jalv.in" # held open: jalv's console ends when its input closes
    local path
    path=$(lv2_private_path "$JALV_BUILD/lv2/plectora.lv2" "$JALV_WORK/lv2")
    JACK_NO_START_SERVER=1 JACK_DEFAULT_SERVER="$JALV_SERVER" LV2_PATH="$path" \
        timeout 120 "${JALV_PROGRAM:-jalv}" ${JALV_OPTIONS:+"$JALV_OPTIONS"} -n "$JALV_CLIENT" -x -l "$JALV_WORK/session" urn:plectora:lv2 \
        <"$JALV_WORK/jalv.in" >"$JALV_WORK/jalv.log" 2>&1 3>&- &
    JALV_PID=$!
}

jalv_record() {
    timeout 60 "$JALV_BUILD/tests/plectora-jack-roll" "$JALV_SERVER" "$JALV_CLIENT:out" \
        "$JALV_WORK/recorded.f32" "$1" "$2" "$3" 2>"$JALV_WORK/roll.log" 3>&- || return 1
    # jalv itself is the child of its timeout.
    lv2_check_loaded "$(pgrep -P "$JALV_PID")" "$JALV_BUILD/lv2/plectora.lv2" 2>>"$JALV_WORK/roll.log"
}
