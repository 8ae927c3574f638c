#!/usr/bin/env bash
# A command line the program rejects: one message box, answered with Return, exit code 0,
# and no file written.
# Usage: scripts/e2e-rejected.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"


work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start
(cd "$work" && exec "$program" 2x 0 s p) &
pid=$!

box=$(x_window "$X_BOXTITLE") || true
[ -n "$box" ] || fail "no message box"
xdotool key Return
rc=0
x_waitexit "$pid" 20 || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
[ -z "$(ls -A "$work")" ] || fail "files were written: $(ls -A "$work")"
echo "e2e-rejected: passed"
