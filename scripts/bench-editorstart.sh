#!/usr/bin/env bash
# The host thread's time to start the plugin's editor (the UI's show and the idle call after
# it) in a host holding 1 GB resident and in one holding nothing of its own, against a peer
# doing the same start by fork and exec: build/plectora-bench-editorstart, pinned to one
# core (CORE, the last one by default), the two starts in turns. Goal: at most 1 ms, whatever
# the host's size.
# Usage: scripts/bench-editorstart.sh [BUILD_DIR [ROUNDS [CORE]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
rounds=${2:-21}
core=${3:-$(($(nproc) - 1))}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS=disabled:
echo "pinned to core $core"
for megabytes in 1024 0; do
    # The editors' own lines (the offscreen platform's notes) go to a file.
    taskset -c "$core" "$build/plectora-bench-editorstart" "$megabytes" "$rounds" 2>"$work/editors.log"
done
