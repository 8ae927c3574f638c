#!/usr/bin/env bash
# The console jalv (`jalv -s`, "show plugin UI if possible") on a private dummy JACK server
# opens the instrument's editor through ui:showInterface and ui:idleInterface, under Xvfb
# with Openbox: the window appears with the session's pattern and the step the transport
# plays lit; Cancel closes the window and jalv runs on. With SHOT, the screen around the window is saved there.
# Usage: scripts/lv2-jalv-editor.sh BUILD_FOLDER [SHOT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
shot=${2:+$(realpath -m "$2")}
source scripts/lib/jalvdesktop.sh
jalv_desktop lv2-jalv-editor "$1"

cp docs/demo.pat "$work/riff.pat"
JALV_OPTIONS=-s jalv_start "$build" "$work" "$work/riff.pat"
wid=$(x_window "$X_MAINTITLE" 20) || true
[ -n "$wid" ] || fail "jalv -s showed no editor"
grep -q 'UI: *urn:plectora:lv2#editor-window' "$work/jalv.log" || fail "jalv chose another UI"
x_framedwindow "$wid"

# The transport rolls for a few seconds: the step being played is lit in the window.
jalv_record $((4 * 44100)) $((4 * 44100)) 120 >/dev/null &
roll=$!
sleep 2.6
if [ -n "$shot" ]; then
    # The window with its frame, and a margin of the screen.
    import -window root -crop "$((WIDTH + 40))x$((HEIGHT + 70))+$((X - 20))+$((Y - 50))" +repage "$shot"
fi
wait "$roll" || fail "the transport client failed"
kill -0 "$JALV_PID" 2>/dev/null || fail "jalv ended while its editor was open"

# Cancel, the third item of the File menu: the window closes; jalv's console goes on to its
# prompt (the clean-up ends it).
x_menuitem 1 3
x_waituntil x_maingone || fail "Cancel did not close the editor"
sleep 0.5
kill -0 "$JALV_PID" 2>/dev/null || fail "jalv ended with its editor"
echo "lv2-jalv-editor: passed"
