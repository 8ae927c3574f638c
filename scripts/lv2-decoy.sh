#!/usr/bin/env bash
# Every host the tests and benchmarks use loads the build's plugin and nothing else, and says
# so when it cannot. A decoy Plectora, as an installed copy would be (the same URI and a
# working binary, at a newer minor version), is put where hosts look: in /usr/lib/lv2 (inside
# a mount namespace of this script's own, so that nothing else on the machine sees it), in
# ~/.lv2 and first on LV2_PATH. The tests' lilv host, the benchmark, lv2info in the Turtle
# check, jalv and Ardour must each still run the build's bundle, each checking which binary
# it loaded.
# Usage: scripts/lv2-decoy.sh BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
bundle=$build/lv2/plectora.lv2

if [ "${PLECTORA_DECOYS:-}" != inside ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # The decoy: the build's Turtle at minor version 98, so that lilv would prefer it.
    decoy=$work/decoy.lv2
    mkdir "$decoy"
    sed -E 's/lv2:minorVersion [0-9]+/lv2:minorVersion 98/' "$bundle/manifest.ttl" >"$decoy/manifest.ttl"
    grep -q "minorVersion 98" "$decoy/manifest.ttl" || { echo "lv2-decoy: the manifest has no version" >&2; exit 1; }
    cp "$bundle"/plectora*.ttl "$bundle"/plectora*.so "$decoy"/
    # /usr/lib/lv2 as it is (seen in WORK/installed), with the decoy beside its bundles.
    mkdir "$work/installed" "$work/system" "$work/first" "$work/home" "$work/home/.lv2"
    for installed in /usr/lib/lv2/*; do ln -s "$work/installed/${installed##*/}" "$work/system/"; done
    cp -r "$decoy" "$work/system/plectora.lv2"
    cp -r "$decoy" "$work/first/plectora.lv2"
    cp -r "$decoy" "$work/home/.lv2/plectora.lv2"
    # Mounts private to the namespace (unshare's default); as root without a user namespace.
    namespace=(--mount)
    [ "$(id -u)" -eq 0 ] || namespace+=(--map-root-user)
    env PLECTORA_DECOYS=inside PLECTORA_DECOY_WORK="$work" HOME="$work/home" \
        LV2_PATH="$work/first:/usr/lib/lv2" unshare "${namespace[@]}" bash "$0" "$@"
    exit
fi

mount --bind /usr/lib/lv2 "$PLECTORA_DECOY_WORK/installed"
mount --bind "$PLECTORA_DECOY_WORK/system" /usr/lib/lv2
[ -f /usr/lib/lv2/plectora.lv2/manifest.ttl ] || { echo "lv2-decoy: no decoy in /usr/lib/lv2" >&2; exit 1; }
failed=0
host() { # NAME COMMAND...: the command must succeed
    local name=$1
    shift
    if "$@" >"$HOME/$name.log" 2>&1; then
        echo "lv2-decoy: $name ran the build's plugin: $(tail -1 "$HOME/$name.log")"
    else
        echo "lv2-decoy: $name failed beside the decoys:" >&2
        tail -15 "$HOME/$name.log" >&2
        failed=1
    fi
}
host "lilv-test-host" "$build/tests/lv2_test" --gtest_filter='PatchMessages.*'
if [ -x "$build/plectora-bench-lv2" ]; then
    host "bench-lv2" "$build/plectora-bench-lv2" --benchmark_filter='BM_PluginRun.*/256' \
        --benchmark_min_time=0.01
fi
host "lv2info" bash scripts/lv2-turtle.sh "$bundle" "$build/tests/plectora-lv2-ports"
host "jalv" bash scripts/lv2-jalv.sh "$build"
host "ardour" bash scripts/lv2-ardour.sh "$build" steady-1024
exit "$failed"
