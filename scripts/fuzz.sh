#!/usr/bin/env bash
# Builds the pattern-file fuzz target in build-fuzz and runs it for SECONDS (default 20) on a
# scratch corpus seeded from the demo pattern. Exits non-zero when the target crashes; the
# crashing input is kept and its folder named.
set -euo pipefail
seconds=${1:-20}
cd "$(dirname "$0")/.."

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPLECTORA_FUZZ=ON -DPLECTORA_WERROR=ON -DPLECTORA_GUI=OFF -DPLECTORA_BENCH=OFF -DPLECTORA_TOOLS=OFF >/dev/null
cmake --build build-fuzz --target fuzz-pattern

scratch=$(mktemp -d)
mkdir "$scratch/corpus" "$scratch/artifacts"
cp docs/demo.pat "$scratch/corpus/"

# Crash reports name the functions and lines, with clang 14's own symbolizer.
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
if TMPDIR="$scratch" build-fuzz/fuzz-pattern -max_total_time="$seconds" -max_len=160 \
    -artifact_prefix="$scratch/artifacts/" "$scratch/corpus"; then
    rm -rf "$scratch"
else
    status=$?
    echo "fuzz-pattern failed; inputs kept in $scratch/artifacts" >&2
    exit "$status"
fi
