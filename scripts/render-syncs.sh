#!/usr/bin/env bash
# The sample file reaches the disk before it replaces the old one, and the replacement after:
# plectora-render traced with strace syncs the finished temporary file, renames it over the
# target, then syncs the folder.
# Usage: scripts/render-syncs.sh [PATH/TO/plectora-render]
set -euo pipefail
cd "$(dirname "$0")/.."
render=$(realpath "${1:-build/plectora-render}")
fail() {
    echo "render-syncs: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 128 /dev/zero >"$work/plain.pat"
echo old >"$work/out.raw"
strace -qq -e trace=openat,fsync,rename -o "$work/trace" \
    "$render" --seed 1 "$work/plain.pat" "$work/out.raw" 2>/dev/null

# The calls in order, one a line: "sync FD", "rename TARGET", "folder FD" for the folder's
# opening.
awk -v folder="\"$work\"" '
    /^openat\(/ && /O_DIRECTORY/ && index($0, folder) { sub(/.*= /, ""); print "folder " $0 }
    /^fsync\(/ { sub(/^fsync\(/, ""); sub(/\).*/, ""); print "sync " $0 }
    /^rename\(/ { sub(/.*, "/, ""); sub(/"\).*/, ""); print "rename " $0 }
' "$work/trace" >"$work/calls"

target="$work/out.raw"
if [ "$(awk '$1 == "rename" { print NR; exit }' "$work/calls")" != "2" ] ||
    [ "$(sed -n 1p "$work/calls" | cut -d' ' -f1)" != sync ]; then
    fail "no sync right before the rename: $(tr '\n' ';' <"$work/calls")"
fi
[ "$(sed -n 2p "$work/calls")" = "rename $target" ] || fail "the rename is not over the target"
read -r _ dirfd < <(sed -n 3p "$work/calls")
[ "$(sed -n 4p "$work/calls")" = "sync $dirfd" ] ||
    fail "the folder is not synced after the rename: $(tr '\n' ';' <"$work/calls")"
echo "render-syncs: passed"
