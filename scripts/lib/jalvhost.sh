# shellcheck shell=bash
# Sourced by the plugin's scripts: jalv, an independent LV2 host, on a private dummy JACK
# server, and the tests' transport client that rolls and records it.
#
#   source scripts/lib/jalvhost.sh
#   trap 'jalv_stop; ...' EXIT       # the caller's trap ends the server and jalv
#   jalv_start BUILD WORK PATTERN   # a session holding PATTERN (JALV_OPTIONS: more of jalv's)
#   jalv_record FRAMES CHANGE BPM   # WORK/recorded.f32; prints the wall time of frame 0
#
# The dummy driver runs in real time: FRAMES / 44100 seconds.

jalv_stop() {
    exec 3>&- # the end of jalv's input: its console returns
    if [ -n "${JALV_PID:-}" ]; then kill "$JALV_PID" 2>/dev/null || true; wait "$JALV_PID" 2>/dev/null || true; fi
    if [ -n "${JACK_PID:-}" ]; then kill "$JACK_PID" 2>/dev/null || true; wait "$JACK_PID" 2>/dev/null || true; fi
    JALV_PID='' JACK_PID=''
}

# The logs of the server, jalv and the client, for a failure's message.
jalv_logs() {
    local log
    for log in "$JALV_WORK"/*.log; do echo "== $log"; tail -20 "$log"; done
}

jalv_start() {
    JALV_BUILD=$1 JALV_WORK=$2
    local pattern=$3
    JALV_SERVER="plectora-jalv-$$-$RANDOM"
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
    # 360 frames a period: the bar lines at 120 and 140 bpm fall on period starts. In
    # synchronous mode a client that is late on a loaded machine delays the cycle instead of
    # losing it, so that the recording holds every frame.
    timeout 120 jackd --no-realtime --sync -n "$JALV_SERVER" -d dummy -r 44100 -p 360 \
        >"$JALV_WORK/jackd.log" 2>&1 &
    JACK_PID=$!
    mkfifo "$JALV_WORK/jalv.in"
    exec 3<>"$JALV_WORK/jalv.in" # held open: jalv's console ends when its input closes
    JACK_DEFAULT_SERVER="$JALV_SERVER" LV2_PATH="/usr/lib/lv2:$JALV_BUILD/lv2" \
        timeout 120 jalv ${JALV_OPTIONS:+"$JALV_OPTIONS"} -n plectora-jalv -x -l "$JALV_WORK/session" urn:plectora:lv2 \
        <"$JALV_WORK/jalv.in" >"$JALV_WORK/jalv.log" 2>&1 3>&- &
    JALV_PID=$!
}

jalv_record() {
    timeout 60 "$JALV_BUILD/tests/plectora-jack-roll" "$JALV_SERVER" plectora-jalv:out \
        "$JALV_WORK/recorded.f32" "$1" "$2" "$3" 2>"$JALV_WORK/roll.log" 3>&-
}
