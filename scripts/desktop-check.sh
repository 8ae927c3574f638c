#!/usr/bin/env bash
# The program as a desktop finds it: installs a build into a private DESTDIR, checks the menu
# entry with desktop-file-validate and the AppStream data with appstreamcli, each icon's size
# against its folder in the hicolor theme, then starts the installed entry's command line as a
# desktop would (under a private X server) and reads its window's class and icon: the class
# must be the entry's StartupWMClass. Then the pattern type: xdg-mime on the installed MIME
# database, and gio open of a pattern, which must start the editor on it.
# Usage: scripts/desktop-check.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
source scripts/lib/xvfb.sh
source scripts/lib/mimecheck.sh

root=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; xvfb_stop; rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr/local >"$root/install.log" 2>&1 ||
    { cat "$root/install.log" >&2; fail "cmake --install failed"; }
share="$root/usr/local/share"

entries=("$share"/applications/*.desktop)
if [ ${#entries[@]} -ne 1 ] || [ ! -f "${entries[0]}" ]; then
    fail "not one desktop entry: ${entries[*]}"
fi
entry=${entries[0]}
id=$(basename "$entry" .desktop)
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
metainfo="$share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream data $id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not launch $id.desktop"

key() { sed -n "s/^$1=//p" "$entry"; }
icon=$(key Icon)
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
sizes=0
for png in "$share"/icons/hicolor/*x*/apps/"$icon".png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    got=$(identify -format '%wx%h' "$png")
    [ "$got" = "$folder" ] || fail "$png is $got"
    sizes=$((sizes + 1))
done
[ "$sizes" -ge 4 ] || fail "only $sizes PNG sizes of the icon"
# The small sizes read: the step blocks are whole black pixels and the held position a whole
# pixel of its colour, where a scaled-down drawing leaves only blends.
for size in 16 24; do
    png="$share/icons/hicolor/${size}x$size/apps/$icon.png"
    for colour in '#000000' '#D98CA0'; do
        count=$(convert "$png" -alpha off -fill white +opaque "$colour" -fill black -opaque "$colour" \
            -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
        [ "$count" -ge 4 ] || fail "the $size-pixel icon has $count pixels of $colour: it does not read"
    done
done

# The command line the desktop runs, its field code given a pattern file that is not there yet.
exec=$(key Exec)
[[ "$exec" == *%f* ]] || fail "the entry's command takes no file: $exec"
read -r -a command <<<"${exec//%f/$root/new.pat}"
[ "${command[0]}" = plectora ] || fail "the entry runs ${command[0]}"
xvfb_start
PATH="$root/usr/local/bin:$PATH" "${command[@]}" &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --class "^$(key StartupWMClass)\$" | head -n1) ||
    true
[ -n "$wid" ] || fail "no window of class $(key StartupWMClass) from: $exec"
class=$(xprop -id "$wid" WM_CLASS | sed 's/^[^=]*= //')
[ "$class" = "\"plectora\", \"$(key StartupWMClass)\"" ] || fail "WM_CLASS is $class"
# The icon comes just after the window's first paint.
hasicon() { xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (48 x 48)'; }
x_waituntil hasicon || fail "the window shows no 48 x 48 icon"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

# The pattern type: the installed database tells a pattern from a GIMP pattern, and the
# desktop opens a pattern with the entry, which starts the editor on it.
mkdir "$root/mime"
mime_check "$share" "$root/mime" || fail "the pattern type is not found as installed"
grep -q '^MimeType=application/x-plectora-pattern;$' "$entry" || fail "the entry opens no pattern"
# As the package's trigger does on an install.
update-desktop-database "$share/applications" || fail "update-desktop-database failed"
XDG_DATA_HOME="$root/mime/nohome" XDG_DATA_DIRS="$root/mime/share:$share" XDG_CONFIG_HOME="$root/config" \
    PATH="$root/usr/local/bin:$PATH" gio open "$root/mime/riff.pat" || fail "gio open failed"
wid=$(x_window 'riff\.pat - Plectora') || true
[ -n "$wid" ] || fail "gio open of a pattern did not start the editor on it"
pid=$(xdotool getwindowpid "$wid")
echo "desktop-check: passed ($id, $sizes icon sizes, WM_CLASS $class, pattern type, gio open)"
