#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz and runs each for SECONDS (default 20): the pattern
# file on a corpus seeded from the demo pattern, then the plugin on the host actions that once
# brought it down (fuzz/plugin-seeds.py), then the UI library on lying atoms; an input that
# hangs the plugin for 60 s counts as a finding. Exits non-zero when a target fails; the failing input is kept and its folder named.
set -euo pipefail
seconds=${1:-20}
cd "$(dirname "$0")/.."

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPLECTORA_FUZZ=ON -DPLECTORA_WERROR=ON -DPLECTORA_GUI=OFF -DPLECTORA_BENCH=OFF -DPLECTORA_TOOLS=OFF >/dev/null
cmake --build build-fuzz --target fuzz-pattern fuzz-plugin fuzz-ui

# Crash reports name the functions and lines, with clang 14's own symbolizer.
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer

# fuzztarget NAME SEEDER ARGS...: runs build-fuzz/NAME on a scratch corpus that SEEDER fills.
fuzztarget() {
    local name=$1 seeder=$2
    shift 2
    local scratch
    scratch=$(mktemp -d)
    mkdir "$scratch/corpus" "$scratch/artifacts"
    "$seeder" "$scratch/corpus"
    if TMPDIR="$scratch" "build-fuzz/$name" -max_total_time="$seconds" "$@" \
        -artifact_prefix="$scratch/artifacts/" "$scratch/corpus"; then
        rm -rf "$scratch"
    else
        local status=$?
        echo "$name failed; inputs kept in $scratch/artifacts" >&2
        exit "$status"
    fi
}

demopattern() { cp docs/demo.pat "$1/"; }
noseeds() { :; }
fuzztarget fuzz-pattern demopattern -max_len=160
fuzztarget fuzz-plugin fuzz/plugin-seeds.py -max_len=4096 -timeout=60
fuzztarget fuzz-ui noseeds -max_len=4096
