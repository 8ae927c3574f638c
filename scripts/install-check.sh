#!/usr/bin/env bash
# Installs a build into a private DESTDIR as `cmake --install BUILD --prefix /usr/local`
# would, then runs the installed commands and looks for the manual pages and documents.
# Usage: scripts/install-check.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")

fail() {
    echo "install-check: $*" >&2
    exit 1
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr/local >"$root/install.log" 2>&1 ||
    { cat "$root/install.log" >&2; fail "cmake --install failed"; }
prefix="$root/usr/local"

version=$(sed -n 's/^project(Plectora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
got=$("$prefix/bin/plectora-render" --version) || fail "the installed plectora-render --version failed"
[ "$got" = "plectora-render $version" ] || fail "plectora-render --version printed: $got"
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/plectora" --version) ||
    fail "the installed plectora --version failed"
[ "$got" = "plectora $version" ] || fail "plectora --version printed: $got"
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/plectora" --help | grep -q -- '--edit \[PATTERN_FILE\]' ||
    fail "the installed plectora --help does not show the editing mode"

for file in share/man/man1/plectora.1.gz share/man/man1/plectora-render.1.gz \
    share/doc/plectora/README.md share/doc/plectora/demo.pat share/doc/plectora/copyright \
    share/doc/plectora/changelog.gz share/doc/plectora/docs/main-window.png \
    share/doc/plectora/docs/playing.png share/doc/plectora/docs/edit-mode.png \
    share/doc/plectora/docs/ardour-presets.png share/plectora/patterns/folk-picking.pat \
    lib/lv2/plectora.lv2/presets.ttl; do
    [ -s "$prefix/$file" ] || fail "$file was not installed"
done
# The audio module, where the program looks for it: a folder of its own under the library
# folder.
find "$prefix" -path "$prefix/lib*/plectora/audio/plectora-sink.so" -size +0 | grep -q . ||
    fail "the audio module was not installed under lib/plectora/audio"

zgrep -q -- '-\\-format' "$prefix/share/man/man1/plectora-render.1.gz" ||
    fail "the manual page of plectora-render does not show --format"
for page in plectora plectora-render; do
    for section in EXAMPLES 'EXIT STATUS' 'SEE ALSO'; do
        zgrep -Eq "^\.SH \"?$section\"?\$" "$prefix/share/man/man1/$page.1.gz" ||
            fail "the manual page of $page has no $section"
    done
done

# The installed renderer works on the installed demo pattern.
"$prefix/bin/plectora-render" --seed 1 "$prefix/share/doc/plectora/demo.pat" "$root/demo.mid"
[ "$(head -c 4 "$root/demo.mid")" = MThd ] || fail "the installed plectora-render wrote no MIDI file"
echo "install-check: passed"
