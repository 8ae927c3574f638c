#!/usr/bin/env bash
# The editor's processes under a host that hides and shows its UI in quick turns: the tests'
# own host (plectora-lv2-uihost) opens the editor under Xvfb, then shows and hides the UI
# every 5 ms, 225 times, and counts its child processes in /proc while it runs on: every
# editor ends and is reaped by the UI's idle calls, none is left a zombie. Cleaned up right
# after a show, the UI leaves no child at all.
# Usage: scripts/lv2-editor-children.sh BUILD_FOLDER external|show
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
mode=$2
source scripts/lib/uihost.sh
source scripts/lib/xvfb.sh
work=$(mktemp -d)
cleanup() {
    uihost_stop
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "lv2-editor-children ($mode): $*" >&2
    cat "$work/log" "$work/host.out" >&2 2>/dev/null || true
    exit 1
}

xvfb_start
cp docs/demo.pat "$work/riff.pat"
uihost_start "$build" "$mode" "$work/riff.pat"
lastchildren() { grep '^children ' "$work/log" | tail -n1 | cut -d' ' -f2-; }
noneleft() {
    echo children >&7
    sleep 0.2
    [ "$(lastchildren)" = "0 0" ]
}

[ -n "$(x_window "$X_MAINTITLE" 20)" ] || fail "the editor window did not appear"
echo hide >&7
echo "flicker 225" >&7
X_WAIT=20 x_waituntil noneleft ||
    fail "editors left behind after 225 shows (children, zombies): $(lastchildren)"

# Cleaned up right after a show: the editor just started is ended and reaped.
printf 'show\nquit\n' >&7
wait "$host" || fail "the host failed"
host=
[ "$(lastchildren)" = "0 0" ] ||
    fail "the clean-up right after a show left children (all, zombies): $(lastchildren)"
cat "$work/host.out"
echo "lv2-editor-children ($mode): 225 shows and a clean-up right after a show, no child left: passed"
