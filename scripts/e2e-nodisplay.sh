#!/usr/bin/env bash
# No display to show the window on, as when the host runs without one: with DISPLAY unset,
# and with a display whose server has gone, the real program writes one line on standard
# error, no file, and ends with exit code 0 (no abort, no core). The offscreen platform needs
# no display and still runs.
# Usage: scripts/e2e-nodisplay.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR="$work/runtime"

# ends CASE ENV...: runs the program with the environment changes, in an empty folder.
ends() {
    local case=$1 folder="$work/$1"
    shift
    mkdir "$folder"
    local rc=0
    (cd "$folder" && ulimit -c 0 && exec env "$@" timeout 20 "$program" 1 0 s.raw p.pat) \
        2>"$folder.err" || rc=$?
    [ "$rc" -eq 0 ] || fail "$case: exit code $rc, not 0: $(cat "$folder.err")"
    [ -z "$(ls -A "$folder")" ] || fail "$case: files were written: $(ls -A "$folder")"
    [ "$(wc -l <"$folder.err")" -eq 1 ] || fail "$case: not one line on stderr: $(cat "$folder.err")"
    grep -q display "$folder.err" || fail "$case: the line does not name the display: $(cat "$folder.err")"
}

ends unset -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
ends xcb -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb

# A display whose server has gone: a number no server holds, kept from the servers of other
# tests by a lock file of ours, as a running server keeps its own.
for n in $(seq 900 999); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    (set -C && echo "$$" >"/tmp/.X$n-lock") 2>/dev/null || continue
    lock=/tmp/.X$n-lock
    break
done
[ -n "${lock:-}" ] || fail "no free display number"
trap 'rm -f "$lock"; rm -rf "$work"' EXIT
ends gone -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$n"

# Offscreen needs no display: the program starts, runs start-up and ends when told to.
rc=0
env -u DISPLAY QT_QPA_PLATFORM=offscreen PLECTORA_EXIT_AFTER_STARTUP=1 \
    timeout 20 "$program" 1 0 "$work/s.raw" "$work/p.pat" 2>"$work/offscreen.err" || rc=$?
[ "$rc" -eq 0 ] || fail "offscreen: exit code $rc: $(cat "$work/offscreen.err")"
! grep -q "plectora:" "$work/offscreen.err" || fail "offscreen was refused: $(cat "$work/offscreen.err")"
echo "e2e-nodisplay: passed"
