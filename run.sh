#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program as the host Tu would, on the demo
# session folder session/ (the first time with the demo riff). A second run shows the stored
# pattern again.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# What is installed: the program, its audio module, the renderer beside it, the LV2 instrument
# and the manual pages, so that cmake --install build works afterwards; the tests and
# benchmarks are left to ./test.sh.
scripts/build.sh installable

mkdir -p session
sample=session/sample.raw
pattern=session/pattern.pat
rm -f "$sample"
# The first session starts from the demo riff; later ones from what Render and go stored.
[ -e "$pattern" ] || cp docs/demo.pat "$pattern"
build/plectora 2 0 "$sample" "$pattern" 120

if [ -f "$sample" ]; then
  sox -q -t raw -r 44100 -e signed -b 16 -c 1 -L "$sample" session/sample.wav
  echo "Wrote $sample ($(( $(stat -c %s "$sample") / 2 )) samples) and $pattern."
  echo "Listen to it: session/sample.wav"
else
  echo "Nothing was written (cancelled)."
fi
