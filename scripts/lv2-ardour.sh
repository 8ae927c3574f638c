#!/usr/bin/env bash
# The plugin in Ardour 7, headless: a session with a mono master (no panner, so the
# instrument's samples reach it unchanged), the instrument on a MIDI track, the pattern in the
# plugin's saved state where a user's pick puts it, and a free-wheeling export of the master as
# 32-bit float from the downbeat, in which every sample times 32768 is the renderer's int16.
# Every bar must be plectora-render --loop --seed 1 at its tempo (step 16 ringing on where the
# bar is longer), from its first frame.
# Usage: scripts/lv2-ardour.sh BUILD_FOLDER CASE
#   steady-N     four bars at 120 bpm, N frames a cycle
#   reopened     the session saved by Ardour, the pattern file moved away, opened again
#   edited       step 3 cleared in the editor and the session saved by Ardour: reopened, the
#                edit plays while the file is unchanged, and the file once it has changed
#   tempo-N      120 bpm, 140 from bar 3 on, N frames a cycle
#   stopped      silence on the master while stopped, before and after rolling
#   chords       four bars at 120 bpm over a MIDI region of C, Am, F and G, a chord a bar:
#                each bar the riff moved into its chord (plectora-render --chord)
#   level        the level automated to -12 dB over bar 2: 0 dB bit for bit, -12 dB the
#                render scaled, and between the two the plugin's 20 ms ramp
#   presets      the instrument's preset menu lists every factory preset of the bundle
#   stock        four bars exported with Ardour's own instrument (ACE Reasonable Synth)
#                instead of the plugin, nothing checked but that Ardour completed: its
#                export without the plugin, for scripts/ardour-export-repeat.sh
# PLECTORA_ARDOUR_WRAPPER, when set, is a command that runs each ardour7-lua (a checker such
# as valgrind), and PLECTORA_ARDOUR_TIMEOUT its time limit in seconds (120).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
case=$2
source scripts/lib/keepfailed.sh
source scripts/lib/lv2path.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    local log
    echo "lv2-ardour $case: $*" >&2
    for log in "$work"/*.log; do echo "== $log"; grep -v "buffer of size" "$log" | tail -15; done >&2
    keep_failed "$build" "lv2-ardour-$case" "$work" >&2
    exit 1
}

# A home of its own: Ardour's configuration, caches and the export preset.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share
# Ardour searches LV2_PATH alone: the build's bundle, the LV2 vocabularies and, for the
# stock case, Ardour's own instrument; each action checks which plugin binary it loaded.
LV2_PATH=$(lv2_private_path "$build/lv2/plectora.lv2" "$work/lv2" /usr/lib/lv2/reasonablesynth.lv2)
export LV2_PATH PLECTORA_BUNDLE
PLECTORA_BUNDLE=$(realpath "$build/lv2/plectora.lv2")
unset DISPLAY
export PLECTORA_SESSION=$work/session PLECTORA_NAME=riff PLECTORA_BUFFER=1024
export PLECTORA_PRESET=6a1d6f5e-2b1c-4c55-9d8e-3f0a5e7b9c21
mkdir -p "$XDG_CONFIG_HOME/ardour7/export"
# Ardour's own "BWAV 32float Export": no dither, no normalisation.
cat >"$XDG_CONFIG_HOME/ardour7/export/plectora-test.preset" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$PLECTORA_PRESET" name="plectora test">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename><Folder relative="0" path="$work"/></ExportFilename>
</ExportPreset>
XML

runardour() { # ACTION [VARIABLE=VALUE...]: 0 once the action is done
    local action=$1
    shift
    local wrapper=()
    read -r -a wrapper <<<"${PLECTORA_ARDOUR_WRAPPER:-}"
    local status=0
    env PLECTORA_ACTION="$action" "$@" timeout "${PLECTORA_ARDOUR_TIMEOUT:-120}" "${wrapper[@]}" \
        ardour7-lua scripts/lib/lv2ardour.lua >"$work/$action.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "lv2-ardour: ardour7-lua ended with status $status" >>"$work/$action.log"
        return 1
    fi
    grep -q "^lv2-ardour: done" "$work/$action.log"
}

# Ardour 7.3's ardour7-lua at times corrupts its own heap in an export, and glibc aborts it
# ("double free or corruption", "free(): invalid pointer", "corrupted size vs. prev_size",
# "malloc assertion failure"): in about one run in six on a loaded machine, as often with
# Ardour's own instrument in place of the plugin (scripts/ardour-export-repeat.sh;
# docs/ardour-heap.md). The same broken heap at times ends it with a segmentation fault
# instead, once the export is written whole, as the session closes. Such an end, and only
# such, is run again, at most three times, and said in the log.
heapabort() { # LOG: prints the abort's message, or fails when the run did not end in one
    grep -m1 -o -E "double free or corruption [(][a-z!]*[)]|free[(][)]: invalid [a-z ]*|corrupted [a-z .-]*|malloc[(][)]: [a-z ]*|malloc_consolidate[(][)]: [a-z ]*|malloc assertion failure in [a-z_]*" "$1" ||
        { grep -q "^lv2-ardour: exported" "$1" && grep -q "ended with status 139$" "$1" &&
            echo "a segmentation fault closing the session after the export"; }
}
retries=0 # Ardour's own aborts run again, heap or track

# Runs the action again after Ardour's own heap abort: 0 once done.
retryheap() { # ACTION [VARIABLE=VALUE...]
    local attempt message
    for attempt in 1 2 3; do
        runardour "$@" && return 0
        message=$(heapabort "$work/$1.log") || return 1
        mv "$work/$1.log" "$work/$1-heapabort-$attempt.log"
        retries=$((retries + 1))
        echo "lv2-ardour $case: Ardour aborted in its own heap during $1 (\"$message\"); again"
    done
    runardour "$@"
}

ardour() { # ACTION [VARIABLE=VALUE...]
    retryheap "$@" || fail "ardour7-lua $1 failed"
}

# A session with the instrument on a track. Ardour 7.3 itself at times aborts while it adds a
# track on a loaded machine ("Port already exists" for the track's own port, or "Failed to
# register port", also with its own instrument): the session is then made again.
newsession() {
    local attempt
    for attempt in 1 2 3 4 5; do
        rm -rf "$PLECTORA_SESSION"
        timeout 60 ardour7-new_session -s 44100 -m 1 "$PLECTORA_SESSION" riff \
            >"$work/new.log" 2>&1 || fail "ardour7-new_session failed"
        retryheap add && return 0
        grep -q -E "Port already exists|Failed to register port" "$work/add.log" ||
            fail "ardour7-lua add failed"
        mv "$work/add.log" "$work/add-aborted-$attempt.log"
        retries=$((retries + 1))
        echo "lv2-ardour $case: Ardour aborted adding the track; again"
    done
    fail "Ardour aborted adding the track five times"
}

# Properties written into the plugin's state in the session, as Ardour saved it.
setstate() { # TURTLE: the properties, each ended by " ;"
    python3 - "$PLECTORA_SESSION" "$1" <<'PY'
import pathlib, sys, xml.etree.ElementTree as ET
session, properties = pathlib.Path(sys.argv[1]), sys.argv[2]
root = ET.parse(session / "riff.ardour").getroot()
plugin = next(p for p in root.iter("Processor") if p.get("unique-id") == "urn:plectora:lv2")
state = session / "plugins" / plugin.get("id") / plugin.find("lv2").get("state-dir") / "state.ttl"
text = state.read_text()
text = text.replace("state:state [", f"state:state [\n\t\t{properties}", 1)
state.write_text(text)
PY
}

# Where a user's pick of the file puts it.
setpattern() {
    setstate "<urn:plectora:lv2#pattern> <file://$1> ;"
}

# A copy of the demo pattern with step N a rest (level 0), as clearing it in the editor
# leaves it.
clearstep() { # N FILE
    python3 - "$1" docs/demo.pat "$2" <<'PY'
import sys
step, source, target = int(sys.argv[1]), sys.argv[2], sys.argv[3]
data = bytearray(open(source, "rb").read())
data[8 * (step - 1) + 3] = 0  # the level byte of the step's record
open(target, "wb").write(data)
PY
}

# The edit as the plugin keeps it, its bytes and the file's digest, from the state the
# build's plugin saved in the tests' lilv host after taking the edit as the editor sends it.
setedit() { # EDITED_PATTERN
    "$build/tests/plectora-lv2-saveedit" "$work/riff.pat" "$1" "$work/edited" ||
        fail "the plugin did not save the edit"
    local properties
    properties=$(python3 - "$work/edited/state.ttl" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
for name in ("patternbytes", "patternfiledigest"):
    found = re.search(r'<urn:plectora:lv2#%s>\s+("""[^"]*"""|"[^"]*")\^\^xsd:(\w+)' % name, text)
    assert found, name + " is not in the saved state"
    xsd = "http://www.w3.org/2001/XMLSchema#" + found.group(2)
    print(f"<urn:plectora:lv2#{name}> {found.group(1)}^^<{xsd}> ;")
PY
    ) || fail "the saved state holds no edit"
    setstate "$properties"
}

# Exports frames from the downbeat; the raw floats in WORK/export.f32.
export_master() { # FRAMES [VARIABLE=VALUE...]
    local frames=$1
    shift
    rm -rf "$work/export"
    mkdir "$work/export"
    ardour export PLECTORA_FRAMES="$frames" PLECTORA_EXPORT="$work/export" "$@"
    local wavs=("$work"/export/*.wav)
    if [ ${#wavs[@]} -ne 1 ] || [ ! -f "${wavs[0]}" ]; then fail "no exported file"; fi
    python3 - "${wavs[0]}" "$work/export.f32" "$frames" <<'PY' || fail "the export is not $frames frames of mono 32-bit float at 44100 Hz"
import struct, sys
data = open(sys.argv[1], "rb").read()
at, fmt, samples = 12, None, None
while at + 8 <= len(data):
    chunk, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
    if chunk == b"fmt ":
        fmt = struct.unpack("<HHIIHH", data[at + 8:at + 24])
    elif chunk == b"data":
        samples = data[at + 8:at + 8 + size]
    at += 8 + size + (size & 1)
assert fmt is not None and fmt[:3] == (3, 1, 44100) and fmt[5] == 32, fmt
assert samples is not None and len(samples) == 4 * int(sys.argv[3]), len(samples or b"")
open(sys.argv[2], "wb").write(samples)
PY
}

# plectora-render's loop and decay of the pattern $expected names, at a tempo, in a chord or its
# own key (-): in $rendered-loop.raw and $rendered-decay.raw.
expected=$work/riff.pat
renderbar() { # TEMPO CHORD
    local moved=() type
    [ "$2" = - ] || moved=(--chord "$2")
    rendered=$work/$(basename "$expected" .pat)-$1$2
    for type in loop decay; do
        [ -f "$rendered-$type.raw" ] ||
            "$build/plectora-render" --$type --seed 1 --tempo "$1" "${moved[@]}" "$expected" \
                "$rendered-$type.raw" 2>/dev/null || fail "plectora-render failed"
    done
}

# Each bar against plectora-render's at its tempo, in a chord or its own key (-): START LENGTH
# TEMPO CHORD ...
checkbars() {
    local args=()
    while [ $# -gt 0 ]; do
        renderbar "$3" "$4"
        args+=("$1" "$2" "$rendered-loop.raw" "$rendered-decay.raw" 0)
        shift 4
    done
    python3 scripts/lib/lv2bars.py check "$work/export.f32" "${args[@]}" ||
        fail "the export differs from plectora-render"
}

# Four bars at 120 bpm, each in its chord or the riff's own key (-).
checkbars120() { # CHORD CHORD CHORD CHORD
    local args=() bar=0 chord
    for chord in "$@"; do
        args+=("$((bar * bar120))" "$bar120" 120 "$chord")
        bar=$((bar + 1))
    done
    checkbars "${args[@]}"
}

bar120=88200 bar140=75600
# C, Am, F, G: the chords of the chords case, one a bar, by name and by their MIDI notes. Its
# riff is the factory's blues shuffle: each chord moves it from its own key, and each is heard
# to be major or minor, as the demo riff, with no third, is not.
chordnames=(C Am F G)
chordnotes=("48,52,55" "45,48,52" "41,45,48" "43,47,50")
riff=docs/demo.pat
[ "$case" != chords ] || riff=$build/factory/blues-shuffle.pat
if [ "$case" = stock ]; then
    export PLECTORA_URI=https://community.ardour.org/node/7596
    newsession
else
    cp "$riff" "$work/riff.pat"
    newsession
    setpattern "$work/riff.pat"
fi

case $case in
steady-*)
    export_master $((4 * bar120)) PLECTORA_BUFFER="${case#steady-}"
    checkbars120 - - - -
    ;;
reopened)
    ardour save
    # The session holds the pattern itself: its file is gone when the session opens again.
    mv "$work/riff.pat" "$work/moved.pat"
    export_master $((4 * bar120))
    mv "$work/moved.pat" "$work/riff.pat"
    checkbars120 - - - -
    ;;
edited)
    clearstep 3 "$work/edit.pat"
    setedit "$work/edit.pat"
    # Ardour opens the session and saves it again: the plugin's own save, inside Ardour.
    ardour save
    expected=$work/edit.pat
    export_master $((4 * bar120))
    checkbars120 - - - -
    # The file changed after the save, as the program saves it: step 5 cleared.
    clearstep 5 "$work/changed.pat"
    cp "$work/changed.pat" "$work/riff.pat"
    expected=$work/changed.pat
    export_master $((4 * bar120))
    checkbars120 - - - -
    ;;
tempo-*)
    change=$((2 * bar120))
    export_master $((change + 2 * bar140)) PLECTORA_BUFFER="${case#tempo-}" \
        PLECTORA_CHANGE_BEAT=8 PLECTORA_CHANGE_BPM=140
    checkbars 0 $bar120 120 - $bar120 $bar120 120 - $change $bar140 140 - \
        $((change + bar140)) $bar140 140 -
    ;;
chords)
    # The first chord comes on the downbeat; free-wheeling, Ardour 7.3 does the work the
    # plugin then asks for, the bar in every key, and hands back the answer before the call
    # returns, inside that run(): so the first bar too is in its chord from its first frame.
    ardour chords PLECTORA_FRAMES=$((4 * bar120)) PLECTORA_CHORDS="${chordnotes[*]}"
    export_master $((4 * bar120))
    checkbars120 "${chordnames[@]}"
    ;;
level)
    # 0 dB, -12 dB from bar 2, 0 dB again from bar 3: each step a tick wide (1/1920 beat).
    ticks=$((4 * 1920))
    ardour automate PLECTORA_LEVEL="0:0 $((ticks - 1)):0 $ticks:-12 $((2 * ticks - 1)):-12 \
$((2 * ticks)):0"
    export_master $((4 * bar120))
    renderbar 120 -
    # Ardour hands the plugin the automation's value at the start of each cycle: a step
    # reaches it at the first cycle from the step's frame on, and the plugin ramps 20 ms
    # (882 frames) from there.
    cycle=$PLECTORA_BUFFER
    python3 scripts/lib/lv2bars.py level "$work/export.f32" $bar120 "$rendered-loop.raw" \
        "$rendered-decay.raw" -12 882 $(((bar120 + cycle - 1) / cycle * cycle)) \
        $(((2 * bar120 + cycle - 1) / cycle * cycle)) || fail "the level is not as automated"
    ;;
stopped)
    ardour stopped
    grep "^lv2-ardour: peak" "$work/stopped.log"
    ;;
presets)
    ardour presets
    listed=$(sed -n 's/^lv2-ardour: preset //p' "$work/presets.log" | sort)
    bundled=$(sed -n '/a pset:Preset/,/rdfs:label/ s/^\trdfs:label "\(.*\)" ;$/\1/p' \
        "$PLECTORA_BUNDLE/presets.ttl" | sort)
    [ -n "$bundled" ] || fail "no preset in presets.ttl"
    [ "$listed" = "$bundled" ] || fail "Ardour lists:
$listed
where the bundle has:
$bundled"
    ;;
stock)
    export_master $((4 * bar120))
    ;;
*)
    fail "unknown case"
    ;;
esac
if [ "$retries" -gt 0 ]; then
    echo "lv2-ardour $case: passed, after $retries of Ardour's own aborts run again"
else
    echo "lv2-ardour $case: passed"
fi
