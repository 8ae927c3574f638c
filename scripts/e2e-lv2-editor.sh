#!/usr/bin/env bash
# The instrument's editor opened by a host: the tests' own host (plectora-lv2-uihost) loads
# the UI library as Ardour does ("external"), as the console jalv does ("show") or as jalv.gtk3
# does ("embedded": inside the host's window, which takes the editor's size), under Xvfb with Openbox,
# and rolls docs/demo.pat at 120 bpm. With real clicks: a step switched in the window plays
# from the next bar line, bit for bit the loop of the edited pattern; Cancel puts back the
# earlier bars; shown again, an edit and Render and go keep the new ones and store the file;
# the file changed on disk while the window is open is shown and played; a killed editor
# leaves the host running; stopped, "Play bar" auditions the bar through the
# host; the editor ends when the host does.
# Usage: scripts/e2e-lv2-editor.sh BUILD_FOLDER external|show|embedded
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
mode=$2
source scripts/lib/xvfb.sh
source scripts/lib/uihost.sh
source scripts/lib/openbox.sh
source scripts/lib/framedwindow.sh
work=$(mktemp -d)
editor=''
cleanup() {
    uihost_stop
    if [ -n "$editor" ]; then kill "$editor" 2>/dev/null || true; fi
    if [ -n "${OPENBOX_PID:-}" ]; then kill "$OPENBOX_PID" 2>/dev/null || true; fi
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "e2e-lv2-editor ($mode): $*" >&2
    cat "$work/log" "$work/host.out" >&2 2>/dev/null || true
    exit 1
}

xvfb_start
openbox_start "$work"

cp docs/demo.pat "$work/riff.pat"
cp docs/demo.pat "$work/original.pat"
uihost_start "$build" "$mode" "$work/riff.pat"
command() { echo "$1" >&7; }
count() { grep -c "^$1 " "$work/log" || true; }
hascount() { [ "$(count "$1")" -ge "$2" ]; }
waitcount() { # what, how many, message
    X_WAIT=10 x_waituntil hascount "$1" "$2" || fail "$3"
}
bar=88200

# editorwindow: waits for the painted window; sets editor to its process. Embedded, the
# window is inside the host's, and the host was asked for the editor's size, from the first.
editorwindow() {
    local wid
    wid=$(x_window "$X_MAINTITLE") || true
    [ -n "$wid" ] || fail "the editor window did not appear"
    x_framedwindow "$wid"
    editor=$(xdotool getwindowpid "$wid")
    [ -n "$editor" ] || fail "the editor's process is unknown"
    [ "$mode" = embedded ] || return 0
    x_inside "$wid" "$(xdotool search --onlyvisible --name '^plectora-lv2-uihost$')" || fail "the editor's window is not inside the host's"
    X_WAIT=5 x_waituntil grep -qx "resized $WIDTH $HEIGHT" "$work/log" ||
        fail "the host was not asked for the editor's size, $WIDTH x $HEIGHT"
    # Before the editor's window is there: a host may lay its window out by the first size.
    [ "$(grep -m1 '^resized ' "$work/log")" = "resized $WIDTH $HEIGHT" ] ||
        fail "the host was first asked for $(grep -m1 '^resized ' "$work/log"), not the editor's size"
}
editorgone() { ! kill -0 "$editor" 2>/dev/null; }
firston() { grep -m1 '^auditionon ' "$work/log" | cut -d' ' -f2; }
firstoff() { awk -v on="$(firston)" '$1 == "auditionoff" && $2 > on { print $2; exit }' "$work/log"; }
auditionended() { [ -n "$(firstoff)" ]; }
switchstep() { # a click on the step's block, and the edit it sends
    local before
    before=$(count edit)
    read -r bx by <<<"$(x_stepblock "$1")"
    click "$bx" "$by"
    waitcount edit $((before + 1)) "the click on step $1 sent no pattern to the plugin"
}

# An edit, heard from the next bar line; Cancel puts the pattern back.
editorwindow
# The title names the instance where the host gives a name (the external UI's human id).
caption="$X_MAINNAME - KArplus STrong plucked string synth plugin for Tu"
[ "$mode" = external ] && caption="Plectora test - $caption"
title=$(xdotool getwindowname "$(x_window "$X_MAINTITLE")")
[ "$title" = "$caption" ] || fail "the window's title is \"$title\", not \"$caption\""
if [ "$mode" = embedded ]; then
    # The host asks the UI for a size: the frame takes it, the editor keeps its own.
    size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
    wid=$(x_window "$X_MAINTITLE")
    frame=$(xwininfo -id "$wid" -children | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    editorsize=$(size "$wid")
    command "resize 800 420"
    waitcount asked 1 "the host's ask for a size was not answered"
    grep -qx "asked 0" "$work/log" || fail "the UI refused the size the host asked"
    framesized() { [ "$(size "$frame")" = 800x420 ]; }
    x_waituntil framesized || fail "the frame did not take the size the host asked"
    [ "$(size "$wid")" = "$editorsize" ] || fail "the editor did not keep its size"
fi
switchstep 3
sleep 4.5
x_menuitem 1 3
X_WAIT=10 x_waituntil editorgone || fail "Cancel did not close the editor"
waitcount closed 1 "the host was not told that the editor closed"
cmp -s "$work/riff.pat" "$work/original.pat" || fail "Cancel changed the pattern file"
cancelled=$(grep '^edit ' "$work/log" | tail -n1 | cut -d' ' -f3)
cmp -s "$cancelled" "$work/original.pat" || fail "Cancel did not send the pattern as it opened"
sleep 4.5

# Shown again: an edit and Render and go keep it, and store the file.
command show
editorwindow
switchstep 7
sleep 2.5
x_clickrender
X_WAIT=10 x_waituntil editorgone || fail "Render and go did not close the editor"
waitcount closed 2 "the host was not told that the editor closed after Render and go"
last=$(grep '^edit ' "$work/log" | tail -n1 | cut -d' ' -f3)
cmp -s "$work/riff.pat" "$last" || fail "Render and go did not store the pattern it plays"
sleep 4.5

# The file changed on disk while the window is open: the window shows the file's pattern
# (step 1 silent), which plays from the next bar line and sends nothing back.
command show
editorwindow
edits=$(count edit)
python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[3] = 0; open(sys.argv[2], "wb").write(b)' \
    "$work/riff.pat" "$work/changed.pat"
mv "$work/changed.pat" "$work/riff.pat"
read -r bx by <<<"$(x_stepblock 1)"
X_WAIT=10 x_waituntil x_pixelisnot $((CLIENT_X + bx)) $((CLIENT_Y + by)) 0,0,0 ||
    fail "the window did not show the pattern file changed on disk"
sleep 2.5
[ "$(count edit)" -eq "$edits" ] || fail "the window sent the host's own pattern back"

# A killed editor: the host runs on and is told; what it last had goes on playing.
kill -KILL "$editor"
waitcount closed 3 "the host was not told that the editor was killed"
sleep 1
kill -0 "$host" 2>/dev/null || fail "the host ended with its editor"

# Stopped, "Play bar" (the play button, clicked twice) auditions the bar through the host.
command show
editorwindow
command stop
waitcount stopped 1 "the transport did not stop"
sleep 0.5
click 48 332
waitcount auditionon 1 "Play bar asked the host for nothing"
sleep 1.5
click 48 332
X_WAIT=10 x_waituntil auditionended || fail "Stop asked the host for nothing"
sleep 0.5

# The editor ends with its host.
command quit
wait "$host" || fail "the host failed"
host=
X_WAIT=10 x_waituntil editorgone || fail "the editor outlived its host"
editor=

# Every bar: the pattern in force at its downbeat: the last one the UI sent a block or more
# before it (the worker's answer comes with the next block), or that the plugin announced
# before it (the file's, already rendered).
mapfile -t edits < <(awk '$1 == "edit" { print $2 + 256, $3 } $1 == "news" { print $2, $3 }' "$work/log")
stopped=$(grep '^stopped ' "$work/log" | cut -d' ' -f2)
bars=$((stopped / bar))
render() { # pattern, name
    local type
    for type in loop decay; do
        [ -e "$work/$type-$2.raw" ] ||
            "$build/plectora-render" --$type --seed 1 --tempo 120 "$1" "$work/$type-$2.raw"
    done
}
render "$work/original.pat" original
checks=()
heardbars=()
changes=0
for ((k = 0; k < bars; k++)); do
    name=original latest=0
    for ((e = 0; e < ${#edits[@]}; e++)); do
        read -r at _ <<<"${edits[$e]}"
        if [ "$at" -le $((k * bar)) ] && [ "$at" -ge "$latest" ]; then name=edit$e latest=$at; fi
    done
    [ "$name" = original ] || render "$(echo "${edits[${name#edit}]}" | cut -d' ' -f2)" "$name"
    [ "$k" -eq 0 ] || [ "$name" = "$previous" ] || changes=$((changes + 1))
    previous=$name
    heardbars+=("$name")
    allowed=0
    [ "$k" -ne 0 ] || allowed=256 # the first block waits for the worker's first render
    checks+=("$((k * bar))" "$bar" "$work/loop-$name.raw" "$work/decay-$name.raw" "$allowed")
done
# The audition: the last pattern's loop at its own tempo, from the note-on to the note-off.
on=$(firston) off=$(firstoff)
"$build/plectora-render" --loop --seed 1 "$work/riff.pat" "$work/loop-audition.raw"
"$build/plectora-render" --decay --seed 1 "$work/riff.pat" "$work/decay-audition.raw"
checks+=("$on" "$((off - on))" "$work/loop-audition.raw" "$work/decay-audition.raw" 0)
python3 scripts/lib/lv2bars.py check "$work/recorded.f32" "${checks[@]}" >"$work/bars" ||
    { cat "$work/bars" >&2; fail "a bar is not the pattern in force at its downbeat, or the audition not the bar"; }
heard=$(python3 -c 'import array,sys; a=array.array("f"); a.frombytes(open(sys.argv[1],"rb").read()); print(sum(1 for x in a[int(sys.argv[2]):int(sys.argv[3])] if x))' \
    "$work/recorded.f32" "$on" "$off")
[ "$heard" -gt 1000 ] || fail "the audition was silent"
[ "$changes" -ge 4 ] || fail "only $changes changes of pattern were heard"
cat "$work/host.out"
echo "e2e-lv2-editor ($mode): the bars' patterns: ${heardbars[*]} (the log's edits and news in order)"
echo "e2e-lv2-editor ($mode): $bars bars, $changes changes of pattern, every bar exact;" \
    "an audition of $((off - on)) frames exact: passed"
