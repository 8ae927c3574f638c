#!/usr/bin/env bash
# Checks the plugin bundle's Turtle: syntax with serdi (lv2_validate misses syntax errors),
# the LV2 schemas with lv2_validate, and what a host sees with lv2info: the plugin by the URI,
# by its maintainer, its version in the manifest, and this bundle's, not another copy's; every
# port of the table that it is built with (PORT_LISTER prints them), each with its index,
# symbol, classes and minimum buffer size, and no other; and the editor's three UIs.
# Usage: scripts/lv2-turtle.sh BUNDLE_FOLDER PORT_LISTER
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/lv2path.sh
bundle=$(realpath "$1")
lister=$2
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
plugin=$("$lister" plugin)
info=$(lv2info "$plugin") || fail "lv2info does not know the plugin $plugin"
binary=$(grep -m1 -E "^	Binary: " <<<"$info" | sed -E 's|.*file://||')
[ "$(realpath "$binary")" = "$bundle/plectora.so" ] || fail "lv2info shows another binary: $binary"
grep -Eq "Author: +The Plectora developers$" <<<"$info" || fail "no maintainer: $info"
grep -Eq "Author (Email|Homepage): +[a-z]+:" <<<"$info" || fail "no way to reach the maintainer"
# Hosts read the version from the manifest, before the plugin's own data: an even minor version.
versionof() { # minor|micro
    sordi -o ntriples "$bundle/manifest.ttl" |
        sed -n -E "s|^<$plugin> <http://lv2plug.in/ns/lv2core#$1Version> \"([0-9]+)\".*|\1|p"
}
minor=$(versionof minor) micro=$(versionof micro)
[[ $minor =~ ^[0-9]*[02468]$ ]] || fail "no even lv2:minorVersion in the manifest: '$minor'"
[[ $micro =~ ^[0-9]+$ ]] || fail "no lv2:microVersion in the manifest"
grep -Eq "Class: +Instrument Plugin" <<<"$info" || fail "not an instrument: $info"
# lv2info leaves rsz:minimumSize out: it is read from the triples.
triples=$(serdi -q -i turtle -o ntriples "file://$bundle/plectora.ttl")

listed=0
symbols=()
while read -r index symbol direction type minimum; do
  port=$(awk -v head="	Port $index:" '$0 == head { on = 1; next } /^	Port / { on = 0 } on' <<<"$info")
  grep -Eq "Symbol: +$symbol$" <<<"$port" || fail "port $index is not $symbol"
  grep -qF "$direction" <<<"$port" || fail "port $symbol is not a $direction"
  grep -qF "$type" <<<"$port" || fail "port $symbol is not a $type"
  node=$(grep -F "<http://lv2plug.in/ns/lv2core#symbol> \"$symbol\" ." <<<"$triples" | cut -d' ' -f1)
  stated=$(grep -F "$node <http://lv2plug.in/ns/ext/resize-port#minimumSize> " <<<"$triples" |
    cut -d'"' -f2 || true)
  [ "${stated:-0}" -eq "$minimum" ] || fail "port $symbol has a minimum size of ${stated:-none}, not $minimum"
  listed=$((listed + 1))
  symbols+=("$symbol")
done < <("$lister")
((listed > 0)) || fail "$lister listed no ports"
ports=$(grep -c "^	Port [0-9]*:" <<<"$info")
[ "$ports" -eq "$listed" ] || fail "$ports ports, not $listed"
# The three UIs of the one editor, each of the kind a host looks for.
uis=$(awk '/^\t\turn:plectora:lv2#/ { ui = $1 } /^\t\t\tClass:/ && ui { print ui, $2; ui = "" }' <<<"$info" | sort)
expected="urn:plectora:lv2#editor http://kxstudio.sf.net/ns/lv2ext/external-ui#Widget
urn:plectora:lv2#editor-embedded http://lv2plug.in/ns/extensions/ui#X11UI
urn:plectora:lv2#editor-window http://lv2plug.in/ns/extensions/ui#UI"
[ "$uis" = "$expected" ] || fail "the UIs are not the three of the editor: $uis"
echo "lv2-turtle: $bundle is an instrument with ports ${symbols[*]}, three UIs, minor version $minor, micro $micro"
