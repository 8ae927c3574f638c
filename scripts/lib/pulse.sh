# shellcheck shell=bash
# Sourced by the scripts that listen to the real program: a private PulseAudio server with a
# null sink at 44100 Hz mono s16le, reached only through its own socket, and a recorder of what
# the sink plays.
#
#   source scripts/lib/pulse.sh
#   pulse_start            # exports PULSE_SERVER; the caller's EXIT trap calls pulse_stop
#   pulse_record FILE      # records the sink's monitor into FILE; sets RECORD_PID
#   pulse_freeze; pulse_thaw
#   pulse_withx            # for the end-to-end scripts: $work, Xvfb, both gone on exit too
#
# A keep-alive recorder stays connected from the start: without a low-latency client the null
# sink renders far ahead, and a recording then misses samples.

PULSE_FORMAT=(--format=s16le --rate=44100 --channels=1)

pulse_stop() {
    local pid
    for pid in ${RECORD_PID:-} ${PULSE_KEEPALIVE:-}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    RECORD_PID='' PULSE_KEEPALIVE=
    if [ -n "${PULSE_PID:-}" ]; then
        kill -CONT "$PULSE_PID" 2>/dev/null || true
        kill "$PULSE_PID" 2>/dev/null || true
        local tries=0
        while kill -0 "$PULSE_PID" 2>/dev/null && [ $tries -lt 40 ]; do
            sleep 0.05
            tries=$((tries + 1))
        done
        kill -KILL "$PULSE_PID" 2>/dev/null || true
        wait "$PULSE_PID" 2>/dev/null || true
        PULSE_PID=
    fi
    if [ -n "${PULSE_DIR:-}" ]; then
        rm -rf "$PULSE_DIR"
        PULSE_DIR=
    fi
}

pulse_start() {
    PULSE_DIR=$(mktemp -d)
    mkdir -p "$PULSE_DIR/home/.config/pulse" "$PULSE_DIR/run"
    chmod 700 "$PULSE_DIR/run"
    printf 'autospawn = no\n' >"$PULSE_DIR/home/.config/pulse/client.conf"
    export HOME="$PULSE_DIR/home" XDG_RUNTIME_DIR="$PULSE_DIR/run"
    export XDG_CONFIG_HOME="$PULSE_DIR/home/.config"
    pulseaudio --daemonize=no --system=false --use-pid-file=no --exit-idle-time=-1 \
        --disable-shm=yes -n \
        --load="module-null-sink sink_name=nullout rate=44100 channels=1 format=s16le norewinds=1" \
        --load="module-native-protocol-unix socket=$PULSE_DIR/pulse.sock auth-anonymous=1" \
        --log-target="file:$PULSE_DIR/pulse.log" &
    PULSE_PID=$!
    export PULSE_SERVER="unix:$PULSE_DIR/pulse.sock"
    local tries=0
    until pactl info >/dev/null 2>&1; do
        if ! kill -0 "$PULSE_PID" 2>/dev/null || [ $tries -ge 100 ]; then
            echo "PulseAudio did not start:" >&2
            cat "$PULSE_DIR/pulse.log" >&2
            return 1
        fi
        sleep 0.05
        tries=$((tries + 1))
    done
    pactl set-sink-volume nullout 100%
    parec -d nullout.monitor --latency-msec=5 "${PULSE_FORMAT[@]}" >/dev/null &
    PULSE_KEEPALIVE=$!
    # The sink settles into low latency once the keep-alive recorder has run a little.
    sleep 2.5
}

pulse_record() {
    parec -d nullout.monitor --latency-msec=5 "${PULSE_FORMAT[@]}" >"$1" &
    RECORD_PID=$!
    sleep 0.3
}

pulse_endrecording() {
    kill "$RECORD_PID" 2>/dev/null || true
    wait "$RECORD_PID" 2>/dev/null || true
    RECORD_PID=
}

pulse_freeze() { kill -STOP "$PULSE_PID"; }
pulse_thaw() { kill -CONT "$PULSE_PID"; }

# pulse_withx: for a script that has sourced scripts/lib/e2e.sh, the scratch folder $work and
# a private X server, removed and stopped on exit with any server that pulse_start started.
pulse_withx() {
    work=$(mktemp -d)
    xvfb_start
    trap 'pulse_stop; xvfb_stop; rm -rf "$work"' EXIT
}
