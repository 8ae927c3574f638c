#!/usr/bin/env bash
# Checks the plugin bundle's Turtle: syntax with serdi (lv2_validate misses syntax errors),
# the LV2 schemas with lv2_validate, and what a host sees with lv2info: an instrument by its
# maintainer, its version in the manifest, and this bundle's, not another copy's.
# Usage: scripts/lv2-turtle.sh BUNDLE_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/lv2path.sh
bundle=$(realpath "$1")
fail() { echo "lv2-turtle: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for ttl in "$bundle"/*.ttl; do
  serdi -q -i turtle "$ttl" >/dev/null || fail "$ttl: not valid Turtle"
done

validation=$(lv2_validate "$bundle"/*.ttl 2>&1) || fail "lv2_validate: $validation"
grep -q "Found 0 errors" <<<"$validation" || fail "lv2_validate: $validation"

LV2_PATH=$(lv2_private_path "$bundle" "$work/lv2")
export LV2_PATH
info=$(lv2info urn:plectora:lv2) || fail "lv2info does not know the plugin"
binary=$(grep -m1 -E "^	Binary: " <<<"$info" | sed -E 's|.*file://||')
[ "$(realpath "$binary")" = "$bundle/plectora.so" ] || fail "lv2info shows another binary: $binary"
grep -Eq "Author: +The Plectora developers$" <<<"$info" || fail "no maintainer: $info"
grep -Eq "Author (Email|Homepage): +[a-z]+:" <<<"$info" || fail "no way to reach the maintainer"
# Hosts read the version from the manifest, before the plugin's own data: an even minor version.
versionof() { # minor|micro
    sordi -o ntriples "$bundle/manifest.ttl" |
        sed -n -E "s|^<urn:plectora:lv2> <http://lv2plug.in/ns/lv2core#$1Version> \"([0-9]+)\".*|\1|p"
}
minor=$(versionof minor) micro=$(versionof micro)
[[ $minor =~ ^[0-9]*[02468]$ ]] || fail "no even lv2:minorVersion in the manifest: '$minor'"
[[ $micro =~ ^[0-9]+$ ]] || fail "no lv2:microVersion in the manifest"
grep -Eq "Class: +Instrument Plugin" <<<"$info" || fail "not an instrument: $info"
for symbol in control notify out; do
  grep -Eq "Symbol: +$symbol$" <<<"$info" || fail "no port $symbol"
done
grep -q "atom#AtomPort" <<<"$info" || fail "no atom ports"
grep -q "lv2core#AudioPort" <<<"$info" || fail "no audio port"
ports=$(grep -c "^	Port [0-9]*:" <<<"$info")
[ "$ports" -eq 3 ] || fail "$ports ports, not 3"
echo "lv2-turtle: $bundle is an instrument with ports control, notify and out, minor version $minor, micro $micro"
