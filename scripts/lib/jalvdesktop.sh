# shellcheck shell=bash
# Sourced by the scripts that open the plugin's editor in jalv under a window manager: a
# private X server with Openbox, jalv on its dummy JACK server, and a work folder, all ended
# when the script exits; and the bars the host should play, rendered by plectora-render.
#
#   source scripts/lib/jalvdesktop.sh
#   jalv_desktop NAME BUILD       # sets work and build; fail MESSAGE then also prints jalv's logs
#   jalv_renders PATTERN NAME     # work/loop-NAME.raw and work/decay-NAME.raw at 120 bpm

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
# shellcheck source=scripts/lib/jalvhost.sh
source "$(dirname "${BASH_SOURCE[0]}")/jalvhost.sh"
# shellcheck source=scripts/lib/openbox.sh
source "$(dirname "${BASH_SOURCE[0]}")/openbox.sh"
# shellcheck source=scripts/lib/framedwindow.sh
source "$(dirname "${BASH_SOURCE[0]}")/framedwindow.sh"

jalv_desktop_stop() {
    jalv_stop
    if [ -n "${OPENBOX_PID:-}" ]; then kill "$OPENBOX_PID" 2>/dev/null || true; fi
    xvfb_stop
    rm -rf "$work"
}

jalv_desktop() {
    JALV_DESKTOP_NAME=$1
    build=$(realpath "$2")
    work=$(mktemp -d)
    trap jalv_desktop_stop EXIT
    xvfb_start
    openbox_start "$work"
}

fail() { echo "$JALV_DESKTOP_NAME: $*" >&2; jalv_logs >&2; exit 1; }

jalv_renders() {
    local type
    for type in loop decay; do
        "$build/plectora-render" --$type --seed 1 --tempo 120 "$1" "$work/$type-$2.raw"
    done
}
