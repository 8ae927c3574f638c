# shellcheck shell=bash
# Sourced by the scripts that need a real window manager on the private X server of
# scripts/lib/xvfb.sh: Openbox with its packaged configuration only, and no session manager.
#
#   openbox_start DIR    # after xvfb_start; DIR holds its home and log; sets OPENBOX_PID
#
# The caller's clean-up kills OPENBOX_PID.

openbox_start() {
    mkdir -m 700 "$1/home"
    HOME="$1/home" XDG_CONFIG_HOME="$1/home/config" openbox --sm-disable >"$1/openbox.log" 2>&1 &
    # shellcheck disable=SC2034 # read by the caller
    OPENBOX_PID=$!
    x_waituntil sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "Openbox did not start: $(cat "$1/openbox.log")"
}
