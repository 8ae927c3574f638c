#!/usr/bin/env bash
# The factory patterns in Ardour 7's preset menu, headless: every preset of the bundle's
# presets.ttl is listed by its label.
# Usage: scripts/lv2-ardour-presets.sh BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "lv2-ardour-presets: $*" >&2
    grep -v "buffer of size" "$work/presets.log" | tail -15 >&2 || true
    exit 1
}

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share LV2_PATH=/usr/lib/lv2:$build/lv2
export PLECTORA_SESSION=$work/session PLECTORA_NAME=riff
unset DISPLAY
timeout 60 ardour7-new_session -s 44100 -m 1 "$PLECTORA_SESSION" riff >"$work/new.log" 2>&1 ||
    fail "ardour7-new_session failed"
timeout 120 ardour7-lua scripts/lib/lv2ardour-presets.lua >"$work/presets.log" 2>&1 ||
    fail "ardour7-lua failed"
grep -q "^lv2-ardour: done" "$work/presets.log" || fail "ardour7-lua did not finish"

expected=$(sed -n '/a pset:Preset/,/rdfs:label/ s/^\trdfs:label "\(.*\)" ;$/\1/p' "$build/lv2/plectora.lv2/presets.ttl" | sort)
listed=$(sed -n 's/^preset: //p' "$work/presets.log" | sort)
[ -n "$expected" ] || fail "no preset in presets.ttl"
[ "$listed" = "$expected" ] || fail "Ardour lists:
$listed
where the bundle has:
$expected"
echo "lv2-ardour-presets: Ardour lists the $(wc -l <<<"$listed") factory presets"
