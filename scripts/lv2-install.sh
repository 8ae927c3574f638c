#!/usr/bin/env bash
# Installs the build into a scratch root and checks the bundle there as a host finds it:
# lib/lv2/plectora.lv2 with its Turtle and a library that exports only lv2_descriptor; the UI
# library exports only lv2ui_descriptor and brings the host nothing but libxcb (no Qt: the
# editor is a process of its own).
# Usage: scripts/lv2-install.sh BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "lv2-install: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
bundle="$root/usr/lib/lv2/plectora.lv2"
[ -d "$bundle" ] || fail "no bundle in lib/lv2"
scripts/lv2-turtle.sh "$bundle" "$build/tests/plectora-lv2-ports" >/dev/null
exported=$(nm -D --defined-only "$bundle/plectora.so" | awk '$2 == "T" { print $3 }')
[ "$exported" = lv2_descriptor ] || fail "the library exports: $exported"
ui=$(nm -D --defined-only "$bundle/plectora_ui.so" | awk '$2 == "T" { print $3 }')
[ "$ui" = lv2ui_descriptor ] || fail "the UI library exports: $ui"
needed=$(readelf -d "$bundle/plectora_ui.so" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
[ "$needed" = "libc.so.6 libgcc_s.so.1 libstdc++.so.6 libxcb.so.1 " ] ||
    fail "the UI library needs more than libxcb and the C++ runtime: $needed"
echo "lv2-install: $bundle is an instrument that exports only lv2_descriptor, with a UI library of libxcb alone"
