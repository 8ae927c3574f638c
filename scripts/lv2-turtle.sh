#!/usr/bin/env bash
# Checks the plugin bundle's Turtle: syntax with serdi (lv2_validate misses syntax errors),
# the LV2 schemas with lv2_validate, and what a host sees with lv2info.
# Usage: scripts/lv2-turtle.sh BUNDLE_FOLDER
set -euo pipefail
bundle=$(realpath "$1")
fail() { echo "lv2-turtle: $*" >&2; exit 1; }

for ttl in "$bundle"/*.ttl; do
  serdi -q -i turtle "$ttl" >/dev/null || fail "$ttl: not valid Turtle"
done

validation=$(lv2_validate "$bundle"/*.ttl 2>&1) || fail "lv2_validate: $validation"
grep -q "Found 0 errors" <<<"$validation" || fail "lv2_validate: $validation"

LV2_PATH="/usr/lib/lv2:$(dirname "$bundle")"
export LV2_PATH
info=$(lv2info urn:plectora:lv2) || fail "lv2info does not know the plugin"
grep -Eq "Class: +Instrument Plugin" <<<"$info" || fail "not an instrument: $info"
for symbol in control notify out; do
  grep -Eq "Symbol: +$symbol$" <<<"$info" || fail "no port $symbol"
done
grep -q "atom#AtomPort" <<<"$info" || fail "no atom ports"
grep -q "lv2core#AudioPort" <<<"$info" || fail "no audio port"
ports=$(grep -c "^	Port [0-9]*:" <<<"$info")
[ "$ports" -eq 3 ] || fail "$ports ports, not 3"
# The three UIs of the one editor, each of the kind a host looks for.
uis=$(awk '/^\t\turn:plectora:lv2#/ { ui = $1 } /^\t\t\tClass:/ && ui { print ui, $2; ui = "" }' <<<"$info" | sort)
expected="urn:plectora:lv2#editor http://kxstudio.sf.net/ns/lv2ext/external-ui#Widget
urn:plectora:lv2#editor-embedded http://lv2plug.in/ns/extensions/ui#X11UI
urn:plectora:lv2#editor-window http://lv2plug.in/ns/extensions/ui#UI"
[ "$uis" = "$expected" ] || fail "the UIs are not the three of the editor: $uis"
echo "lv2-turtle: $bundle is an instrument with ports control, notify and out, and three UIs"
