#!/usr/bin/env bash
# Host paths that begin with a dash are the host's, not Qt's: started with "-display" or
# "-platform" as its paths, the real program shows its window on the private X server and
# Render and go writes both files under those names.
# Usage: scripts/e2e-dashpaths.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT
xvfb_start

# renders SAMPLE PATTERN: starts the program in its own folder with these two paths, clicks
# the render button and checks the exit code and the two files.
renders() {
    local folder="$work/$1"
    mkdir "$folder"
    (cd "$folder" && exec "$program" 1 0 "$1" "$2") 2>"$folder.err" &
    pid=$!
    x_mainwindow
    x_clickrender
    local rc=0
    x_waitexit "$pid" 20 || rc=$?
    pid=
    [ "$rc" -eq 0 ] || fail "$1 $2: exit code $rc, not 0: $(cat "$folder.err")"
    [ -s "$folder/$1" ] || fail "$1 $2: no sample file named $1"
    [ "$(stat -c %s "$folder/$2")" -eq 128 ] || fail "$1 $2: no pattern file named $2"
    # The window must be gone before the next one is looked for.
    x_waituntil x_maingone ||
        fail "$1 $2: the window stayed"
}

renders -display p.pat
renders -platform offscreen
echo "e2e-dashpaths: passed"
