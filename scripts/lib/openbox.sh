# shellcheck shell=bash
# Sourced by the scripts that need a real window manager on the private X server of
# scripts/lib/xvfb.sh: Openbox with its packaged configuration only, and no session manager.
#
#   openbox_start DIR    # after xvfb_start; DIR holds its home and log; sets OPENBOX_PID
#   openbox_session      # all of it: sets work (a scratch folder), starts the X server and
#                        # Openbox, and on exit ends the program in $pid, Openbox and the server
#
# The caller's clean-up kills OPENBOX_PID.

openbox_session() {
    work=$(mktemp -d)
    pid=
    trap 'openbox_end' EXIT
    xvfb_start
    openbox_start "$work"
}

openbox_end() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "${OPENBOX_PID:-}" ] || kill "$OPENBOX_PID" 2>/dev/null || true
    xvfb_stop
    rm -rf "$work"
}

openbox_start() {
    mkdir -m 700 "$1/home"
    HOME="$1/home" XDG_CONFIG_HOME="$1/home/config" openbox --sm-disable >"$1/openbox.log" 2>&1 &
    # shellcheck disable=SC2034 # read by the caller
    OPENBOX_PID=$!
    x_waituntil sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "Openbox did not start: $(cat "$1/openbox.log")"
}
