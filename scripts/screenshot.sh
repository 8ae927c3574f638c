#!/usr/bin/env bash
# Makes docs/main-window.png from the real window under a private X server, showing a
# pattern file (docs/demo.pat unless another is given).
# Usage: scripts/screenshot.sh [PATH/TO/plectora [PATTERN]]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/plectora}")
pattern=${2:-docs/demo.pat}
source scripts/lib/xvfb.sh

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
# A copy, so that nothing the program does can touch the original.
[ -f "$pattern" ] && cp "$pattern" "$work/pattern.pat"

xvfb_start
"$program" 1 0 "$work/sample.raw" "$work/pattern.pat" &
pid=$!
x_mainwindow
# The step cursor over step 1 shows that start-up has run.
x_waitpixel $((CLIENT_X + 130)) $((CLIENT_Y + 17)) 0,0,0 || fail "start-up did not run"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/main-window.png
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "docs/main-window.png: ${WIDTH}x${HEIGHT}"
