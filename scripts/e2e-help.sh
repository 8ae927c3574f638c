#!/usr/bin/env bash
# What a terminal gets: plectora --help (or -h) prints both modes' usage on standard output and
# exits 0 without a display, as --version (or -v) prints the version; started with no parameters from a terminal, the program shows the
# host's box and writes one line to standard error naming --edit and --help; started so by a
# program that is not a terminal, it writes nothing there.
# Usage: scripts/e2e-help.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"

work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT

# nodisplay OPTION: the program run with OPTION alone and no display, its output in out and err.
nodisplay() {
    rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$1" >"$work/out" 2>"$work/err" || rc=$?
    [ "$rc" -eq 0 ] || fail "$1 exited with $rc"
    [ ! -s "$work/err" ] || fail "$1 wrote to standard error: $(cat "$work/err")"
}
for option in --help -h; do
    nodisplay "$option"
    grep -q '^Usage: plectora HOSTVERSION NUMBER SAMPLEFILE' "$work/out" || fail "$option names no host mode"
    grep -q 'plectora --edit \[PATTERN_FILE\]' "$work/out" || fail "$option names no editing mode"
done
for option in --version -v; do
    nodisplay "$option"
    grep -qx 'plectora [0-9.]*' "$work/out" || fail "$option printed: $(cat "$work/out")"
done

xvfb_start
# answerbox: the host's box for parameters that cannot be used, answered with Return.
answerbox() {
    local box
    box=$(x_window "$X_BOXTITLE") || true
    [ -n "$box" ] || fail "no message box ($1)"
    xdotool windowfocus --sync "$box" key Return
    rc=0
    x_waitexit "$pid" 20 || rc=$?
    pid=
    [ "$rc" -eq 0 ] || fail "exit code $rc, not 0 ($1)"
}

# From a terminal: script gives the program a pseudo-terminal and copies what it prints.
(cd "$work" && exec script -qfec "$program" /dev/null >"$work/terminal" 2>&1) &
pid=$!
answerbox "from a terminal"
lines=$(tr -d '\r' <"$work/terminal" | grep -c -- '--edit.*--help' || true)
[ "$lines" = 1 ] || fail "the terminal got $lines lines naming --edit and --help: $(cat "$work/terminal")"

# Not from a terminal: only the box.
(cd "$work" && exec "$program" >"$work/out" 2>"$work/err") &
pid=$!
answerbox "without a terminal"
if [ -s "$work/err" ] || [ -s "$work/out" ]; then
    fail "without a terminal the program printed: $(cat "$work/out" "$work/err")"
fi
[ "$(ls -A "$work")" = "err
out
terminal" ] || fail "files were written: $(ls -A "$work")"
echo "e2e-help: passed"
