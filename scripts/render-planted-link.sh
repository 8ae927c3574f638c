#!/usr/bin/env bash
# A link that another user planted in a sticky folder that anyone may write: plectora-render
# run as "nobody" through setpriv, writing to /tmp-like shared/out.raw where "daemon" made
# out.raw a link to nobody's own notes.txt, or to shared/sub/notes.txt where "daemon" made sub
# a link to nobody's folder, refuses with "File access denied", exits 1 and writes nothing,
# with fs.protected_symlinks at 0 (put back as it was afterwards), so that the refusal is the
# writer's own. A link that nobody made there itself is followed.
# Needs root to act as two users and set the sysctl; exits 77 (skipped) otherwise.
# Usage: scripts/render-planted-link.sh [PATH/TO/plectora-render]
set -euo pipefail
cd "$(dirname "$0")/.."
render=$(realpath "${1:-build/plectora-render}")
fail() {
    echo "render-planted-link: $*" >&2
    exit 1
}
sysctl=/proc/sys/fs/protected_symlinks
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null || [ ! -w "$sysctl" ]; then
    echo "render-planted-link: needs root, setpriv and a writable $sysctl" >&2
    exit 77
fi
as() { # user command...
    local user=$1
    shift
    setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups "$@"
}

work=$(mktemp -d)
protected=$(cat "$sysctl")
trap 'echo "$protected" >"$sysctl"; rm -rf "$work"' EXIT
echo 0 >"$sysctl"
chmod 0755 "$work"
head -c 128 /dev/zero >"$work/plain.pat"
"$render" --seed 1 "$work/plain.pat" "$work/expected.raw" 2>/dev/null
mkdir "$work/home" "$work/shared"
chown nobody:"$(id -g nobody)" "$work/home"
chmod 1777 "$work/shared"
echo "my notes" >"$work/home/notes.txt"
chown nobody:"$(id -g nobody)" "$work/home/notes.txt"

# written MAKER LINK: the path nobody renders to through MAKER's link LINK in shared/.
written() {
    case $2 in
    file) echo "$work/shared/out-$1.raw" ;;
    folder) echo "$work/shared/sub-$1/notes.txt" ;;
    esac
}
for pair in "daemon file" "daemon folder" "nobody file" "nobody folder"; do
    read -r maker link <<<"$pair"
    out=$(written "$maker" "$link")
    if [ "$link" = file ]; then
        as "$maker" ln -s ../home/notes.txt "$out"
    else
        as "$maker" ln -s ../home "$work/shared/sub-$maker"
    fi
    echo "my notes" >"$work/home/notes.txt"
    rc=0
    as nobody "$render" --seed 1 --format raw "$work/plain.pat" "$out" 2>"$work/stderr" || rc=$?
    errors=$(grep -v warning "$work/stderr" || true)
    if [ "$maker" = daemon ]; then
        [ "$rc" -eq 1 ] || fail "$maker's link: exit code $rc, not 1"
        [ "$errors" = "plectora-render: $out: File access denied" ] ||
            fail "$maker's link: reported \"$errors\""
        [ "$(cat "$work/home/notes.txt")" = "my notes" ] || fail "$maker's link: notes.txt written"
    else
        [ "$rc" -eq 0 ] || fail "$maker's link: exit code $rc: $errors"
        cmp -s "$work/expected.raw" "$work/home/notes.txt" || fail "$maker's link: not the render"
    fi
    [ "$link" = folder ] || [ -L "$out" ] || fail "$maker's link: replaced"
done
left=$(cd "$work/shared" && echo *)
[ "$left" = "out-daemon.raw out-nobody.raw sub-daemon sub-nobody" ] ||
    fail "left $left in the shared folder"
for maker in daemon nobody; do
    [ -L "$work/shared/sub-$maker" ] || fail "$maker's folder link: replaced"
done
[ "$(ls -A "$work/home")" = notes.txt ] || fail "left $(ls -A "$work/home")"
echo "render-planted-link: passed"
