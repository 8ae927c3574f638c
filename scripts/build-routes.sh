#!/usr/bin/env bash
# The routes to an installed program besides the full Ninja build: CMake's default generator
# (Unix Makefiles, which knows no rule for a file made in another folder), building only what
# ./run.sh builds (the target installable), then cmake --install of that build, checked by
# scripts/install-check.sh.
# Usage: scripts/build-routes.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}

fail() {
    echo "build-routes: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u CMAKE_GENERATOR cmake -S . -B "$work/build" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; fail "configuring with the default generator failed"; }
cmake --build "$work/build" --target installable -j "$jobs" >"$work/build.log" 2>&1 ||
    { tail -n 30 "$work/build.log" >&2; fail "the default generator's build of installable failed"; }
scripts/install-check.sh "$work/build"
echo "build-routes: passed"
