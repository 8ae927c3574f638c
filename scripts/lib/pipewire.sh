# shellcheck shell=bash
# Sourced by the scripts that listen to the real program through PipeWire, the sound server of
# Debian's desktop: a private PipeWire with WirePlumber and pipewire-pulse, in a runtime folder
# of its own and with a configuration of its own, with a null sink "nullout" that drives the
# graph, so that the PulseAudio clients (the program, parec) find it as on a desktop and
# scripts/lib/pulse.sh's recorder works unchanged.
#
#   source scripts/lib/pipewire.sh
#   pipewire_start [RATE]  # the graph's rate, 48000 by default; exports PULSE_SERVER
#   pulse_record FILE; pulse_endrecording   # from pulse.sh
#   pipewire_stop          # from the caller's EXIT trap
#
# A keep-alive recorder stays connected from the start, as with pulse.sh: its short latency
# sets the graph's quantum to a few milliseconds, as a desktop's low-latency client does.

source "$(dirname "${BASH_SOURCE[0]}")/pulse.sh"

pipewire_stop() {
    pulse_stop
    local pid
    for pid in ${PIPEWIRE_PIDS:-}; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in ${PIPEWIRE_PIDS:-}; do
        wait "$pid" 2>/dev/null || true
    done
    PIPEWIRE_PIDS=
    if [ -n "${PIPEWIRE_DIR:-}" ]; then
        rm -rf "$PIPEWIRE_DIR"
        PIPEWIRE_DIR=
    fi
}

# pipewire_libs: the plugin libraries every one of the three processes loads.
pipewire_libs() {
    printf '%s\n' 'context.spa-libs = {' \
        '    audio.convert.* = audioconvert/libspa-audioconvert' \
        '    support.* = support/libspa-support' '}'
}

# pipewire_config RATE: the server's configuration: the modules a desktop's PipeWire loads for
# audio, a dummy driver for when nothing plays, and the null sink, at one fixed rate.
pipewire_config() {
    cat <<EOF
context.properties = {
    core.daemon = true
    core.name = pipewire-0
    default.clock.rate = $1
    default.clock.allowed-rates = [ $1 ]
    default.clock.min-quantum = 16
    link.max-buffers = 16
}
$(pipewire_libs)
context.modules = [
    { name = libpipewire-module-rt args = { nice.level = -11 } flags = [ ifexists nofail ] }
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-spa-node-factory }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-access }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-link-factory }
    { name = libpipewire-module-session-manager }
]
context.objects = [
    { factory = spa-node-factory
        args = {
            factory.name = support.node.driver
            node.name = Dummy-Driver
            node.group = pipewire.dummy
            priority.driver = 20000
        }
    }
    { factory = adapter
        args = {
            factory.name = support.null-audio-sink
            node.name = nullout
            node.description = "Null output"
            media.class = Audio/Sink
            audio.position = [ MONO ]
            monitor.channel-volumes = true
            adapter.auto-port-config = { mode = dsp monitor = true position = preserve }
            node.driver = true
            priority.driver = 30000
            priority.session = 30000
        }
    }
]
EOF
}

# pipewire_pulseconfig SOCKET: pipewire-pulse's configuration, listening on SOCKET only.
pipewire_pulseconfig() {
    cat <<EOF
$(pipewire_libs)
context.modules = [
    { name = libpipewire-module-rt args = { nice.level = -11 } flags = [ ifexists nofail ] }
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-protocol-pulse args = { } }
]
pulse.properties = {
    server.address = [ "unix:$1" ]
}
EOF
}

# pipewire_sessionconfig: WirePlumber's configuration, the desktop's default policy for linking
# streams to the default sink, without the device monitors, D-Bus and logind, which a
# private server has no use for.
pipewire_sessionconfig() {
    cat <<EOF
context.properties = {
    log.level = 2
    wireplumber.script-engine = lua-scripting
}
$(pipewire_libs)
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-client-device }
    { name = libpipewire-module-adapter }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-session-manager }
]
wireplumber.components = [
    { name = libwireplumber-module-lua-scripting, type = module }
    { name = session.lua, type = config/lua }
]
EOF
}

# pipewire_sessionscript: the components that session.lua names.
pipewire_sessionscript() {
    cat <<EOF
local policy = { move = true, follow = true }
components = {
    { "libwireplumber-module-metadata", type = "module" },
    { "libwireplumber-module-default-nodes", type = "module",
      args = { ["use-persistent-storage"] = false } },
    { "libwireplumber-module-si-node", type = "module" },
    { "libwireplumber-module-si-audio-adapter", type = "module" },
    { "libwireplumber-module-si-standard-link", type = "module" },
    { "libwireplumber-module-si-audio-endpoint", type = "module" },
    { "libwireplumber-module-default-nodes-api", type = "module" },
    { "libwireplumber-module-mixer-api", type = "module" },
    { "access/access-default.lua", type = "script/lua", args = { rules = {} } },
    { "create-item.lua", type = "script/lua", args = policy },
    { "policy-node.lua", type = "script/lua", args = policy },
}
EOF
}

# pipewire_waitfor WHAT COMMAND...: runs the command every 50 ms until it succeeds, for five
# seconds, or fails with the servers' logs.
pipewire_waitfor() {
    local what=$1 tries=0
    shift
    until "$@" >/dev/null 2>&1; do
        if [ $tries -ge 100 ]; then
            echo "$what did not start:" >&2
            tail -n 20 "$PIPEWIRE_DIR"/*.log >&2
            return 1
        fi
        sleep 0.05
        tries=$((tries + 1))
    done
}

pipewire_start() {
    local rate=${1:-48000}
    PIPEWIRE_DIR=$(mktemp -d)
    mkdir -p "$PIPEWIRE_DIR/home/.config/pulse" "$PIPEWIRE_DIR/run" "$PIPEWIRE_DIR/state"
    chmod 700 "$PIPEWIRE_DIR/run"
    printf 'autospawn = no\n' >"$PIPEWIRE_DIR/home/.config/pulse/client.conf"
    pipewire_config "$rate" >"$PIPEWIRE_DIR/pipewire.conf"
    pipewire_pulseconfig "$PIPEWIRE_DIR/pulse.sock" >"$PIPEWIRE_DIR/pipewire-pulse.conf"
    mkdir "$PIPEWIRE_DIR/wireplumber"
    pipewire_sessionconfig >"$PIPEWIRE_DIR/wireplumber/wireplumber.conf"
    pipewire_sessionscript >"$PIPEWIRE_DIR/wireplumber/session.lua"
    export HOME="$PIPEWIRE_DIR/home" XDG_RUNTIME_DIR="$PIPEWIRE_DIR/run"
    export XDG_CONFIG_HOME="$PIPEWIRE_DIR/home/.config" XDG_STATE_HOME="$PIPEWIRE_DIR/state"
    export PIPEWIRE_RUNTIME_DIR="$PIPEWIRE_DIR/run" DBUS_SESSION_BUS_ADDRESS=disabled:
    export PULSE_SERVER="unix:$PIPEWIRE_DIR/pulse.sock"
    PIPEWIRE_PIDS=
    pipewire -c "$PIPEWIRE_DIR/pipewire.conf" >"$PIPEWIRE_DIR/pipewire.log" 2>&1 &
    PIPEWIRE_PIDS="$!"
    pipewire_waitfor PipeWire test -S "$PIPEWIRE_DIR/run/pipewire-0" || return 1
    WIREPLUMBER_CONFIG_DIR="$PIPEWIRE_DIR/wireplumber" WIREPLUMBER_DEBUG=${WPDEBUG:-2} wireplumber >"$PIPEWIRE_DIR/wireplumber.log" 2>&1 &
    PIPEWIRE_PIDS="$PIPEWIRE_PIDS $!"
    pipewire -c "$PIPEWIRE_DIR/pipewire-pulse.conf" >"$PIPEWIRE_DIR/pipewire-pulse.log" 2>&1 &
    PIPEWIRE_PIDS="$PIPEWIRE_PIDS $!"
    pipewire_waitfor pipewire-pulse pactl info || return 1
    # WirePlumber makes the null sink the default output once it has seen it.
    pipewire_waitfor WirePlumber sh -c 'pactl get-default-sink | grep -qx nullout'
    pactl set-sink-volume nullout 100%
    parec -d nullout.monitor --latency-msec=5 "${PULSE_FORMAT[@]}" >/dev/null &
    PULSE_KEEPALIVE=$!
    sleep 1
}
