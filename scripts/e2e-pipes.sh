#!/usr/bin/env bash
# Pipes where files are expected never make a program wait: plectora-render given a pipe as
# its pattern or burst (one that nobody writes, or whose writer never writes), or one that
# nobody reads as its output, fails at once with the file error; the editing mode started on a
# pipe whose writer never writes paints its window and reports "File access denied"; the real program started with pipes for both files paints its window,
# reports "File access denied" at Render and go, keeps running, and renders once the paths
# hold no pipes.
# Usage: scripts/e2e-pipes.sh [PATH/TO/plectora] [PATH/TO/plectora-render]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
render=$(realpath "${2:-build/plectora-render}")

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT

# expectfailure MESSAGE COMMAND...: the command ends within 10 s, with exit code 1 and the
# message on standard error.
expectfailure() {
    local message=$1 rc=0
    shift
    timeout 10 "$@" 2>"$work/stderr" || rc=$?
    [ "$rc" -ne 124 ] || fail "waited on a pipe: $*"
    [ "$rc" -eq 1 ] || fail "exit code $rc, not 1: $*"
    grep -q "$message" "$work/stderr" || fail "not \"$message\": $(cat "$work/stderr")"
}

mkfifo "$work/pipe"
# Any 128 bytes are a pattern file.
head -c 128 /dev/zero >"$work/plain.pat"
expectfailure "File access denied" "$render" "$work/pipe" "$work/out.raw"
expectfailure "File access denied" "$render" --excitation "$work/pipe" \
    "$work/plain.pat" "$work/out.raw"
expectfailure "File access denied" "$render" "$work/plain.pat" "$work/pipe"
# A writer that is there and never writes, for as long as the checks below take.
exec 3<>"$work/pipe"
expectfailure "File access denied" "$render" "$work/pipe" "$work/out.raw"
[ ! -e "$work/out.raw" ] || fail "plectora-render wrote an output after a failure"

xvfb_start
# The editing mode on the pipe that the writer holds: the box that refuses it, then the window.
"$program" --edit "$work/pipe" &
pid=$!
box=$(x_window "$X_BOXTITLE") || true
[ -n "$box" ] || fail "the editing mode on a pipe showed no error box"
xdotool windowfocus --sync "$box" key Return
x_mainwindow "^Untitled - Plectora\$"
kill "$pid"
wait "$pid" || true
exec 3>&-

mkfifo "$work/sample.raw" "$work/pattern.pat"
"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" &
pid=$!
x_mainwindow
x_clickrender
box=$(x_window "$X_BOXTITLE") || true
[ -n "$box" ] || fail "Render and go into a pipe showed no error box"
xdotool key Return
X_WAIT=5 x_waituntil x_boxgone ||
    fail "the error box stayed"
kill -0 "$pid" 2>/dev/null || fail "the program ended after the failure"

rm "$work/sample.raw" "$work/pattern.pat"
x_renderandgo "$pid"
[ -f "$work/sample.raw" ] || fail "no sample file after the pipes were gone"
[ "$(stat -c %s "$work/pattern.pat")" -eq 128 ] || fail "the stored pattern is not 128 bytes"
echo "e2e-pipes: passed"
