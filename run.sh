#!/usr/bin/env bash
# Installs what is missing, builds, and renders a demo pattern to a WAV file.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
mkdir -p session
build/plectora-render --seed 1 docs/demo.pat session/demo.wav
echo "Rendered docs/demo.pat to $(pwd)/session/demo.wav"
