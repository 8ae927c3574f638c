#!/usr/bin/env bash
# Another user's file that anyone may write, in a folder shared with that user: plectora-render
# run as "nobody" through setpriv writes it in place, so it keeps its owner, group and mode,
# and nothing else is left in the folder. Both a sticky folder (which refuses the rename over
# another's file) and a plain one (where a new file could not keep the owner) are tried.
# Needs root to act as two users; exits 77 (skipped) otherwise.
# Usage: scripts/render-shared-folder.sh [PATH/TO/plectora-render]
set -euo pipefail
cd "$(dirname "$0")/.."
render=$(realpath "${1:-build/plectora-render}")
fail() {
    echo "render-shared-folder: $*" >&2
    exit 1
}
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "render-shared-folder: needs root and setpriv" >&2
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
head -c 128 /dev/zero >"$work/plain.pat"
"$render" --seed 1 "$work/plain.pat" "$work/expected.raw" 2>/dev/null

for mode in 1777 0777; do
    shared="$work/shared-$mode"
    mkdir "$shared"
    chmod "$mode" "$shared"
    head -c 20000 /dev/urandom >"$shared/theirs.raw"
    chmod 0666 "$shared/theirs.raw"
    before=$(stat -c '%u:%g %a' "$shared/theirs.raw")
    rc=0
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        "$render" --seed 1 "$work/plain.pat" "$shared/theirs.raw" 2>"$work/stderr" || rc=$?
    [ "$rc" -eq 0 ] || fail "folder $mode: exit code $rc: $(grep -v warning "$work/stderr")"
    cmp -s "$work/expected.raw" "$shared/theirs.raw" || fail "folder $mode: not the render"
    after=$(stat -c '%u:%g %a' "$shared/theirs.raw")
    [ "$after" = "$before" ] || fail "folder $mode: owner, group and mode $after, not $before"
    [ "$(ls -A "$shared")" = theirs.raw ] || fail "folder $mode: left $(ls -A "$shared")"
done
echo "render-shared-folder: passed"
