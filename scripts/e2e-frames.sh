#!/usr/bin/env bash
# The frames under a real window manager (Openbox, under a private X server), read with xprop:
# the main window is an ordinary window of fixed size with a caption and no buttons, that task
# bars list as "Plectora V1.1", of the class that its menu entry names; the About box asks for no buttons and the Transpose dialog for
# a close box only, and neither can be minimised, maximised or resized. Both dialogs are opened
# and answered with the keyboard, so they must get the focus from the window manager.
# Optional: SHOTS=FOLDER keeps a screenshot of each window with its frame.
# Usage: scripts/e2e-frames.sh [PATH/TO/plectora]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.sh"
# shellcheck source=scripts/lib/openbox.sh
source scripts/lib/openbox.sh
# shellcheck source=scripts/lib/framedwindow.sh
source scripts/lib/framedwindow.sh

work=$(mktemp -d)
pid=
wm=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT
xvfb_start

openbox_start "$work"
wm=$OPENBOX_PID

(cd "$work" && exec "$program" 1 0 sample.raw pattern.pat) &
pid=$!
main=$(x_window "$X_MAINTITLE") || true
[ -n "$main" ] || fail "the main window did not appear"

# prop WID NAME: the property's value as xprop prints it, after the " = " or ": ".
prop() { xprop -id "$1" "$2" | sed -n '1s/^[^=:]*[=:] *//p'; }
# expect WINDOW WID NAME VALUE
expect() {
    local value
    value=$(prop "$2" "$3")
    [ "$value" = "$4" ] || fail "$1: $3 is [$value], not [$4]"
}
# fixedsize WINDOW WID: WM_NORMAL_HINTS gives the same minimum and maximum size.
fixedsize() {
    local hints min max
    hints=$(xprop -id "$2" WM_NORMAL_HINTS)
    min=$(sed -n 's/.*minimum size: //p' <<<"$hints")
    max=$(sed -n 's/.*maximum size: //p' <<<"$hints")
    [ -n "$min" ] || fail "$1: no fixed size: $hints"
    [ "$min" = "$max" ] || fail "$1: not of fixed size: $hints"
}
# allows WINDOW WID ACTION yes|no: whether the window manager offers that action.
allows() {
    local actions
    actions=$(prop "$2" _NET_WM_ALLOWED_ACTIONS)
    if [[ ", $actions," == *", _NET_WM_ACTION_$3,"* ]]; then
        [ "$4" = yes ] || fail "$1: the window manager offers $3: $actions"
    else
        [ "$4" = no ] || fail "$1: the window manager does not offer $3: $actions"
    fi
}
# shot NAME WID: with SHOTS set, a screenshot of the window in its frame.
shot() {
    [ -n "${SHOTS:-}" ] || return 0
    x_framegeometry "$2"
    import -window root -crop "${FW}x${FH}+${FX}+${FY}" +repage "$SHOTS/$1.png"
}

x_waituntil sh -c "xprop -id $main _NET_WM_ALLOWED_ACTIONS | grep -q ACTION" ||
    fail "Openbox does not manage the main window"
expect main "$main" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL
expect main "$main" WM_TRANSIENT_FOR "not found."
# flags: functions and decorations; functions: move only; decorations: border and title.
expect main "$main" _MOTIF_WM_HINTS "0x3, 0x4, 0xa, 0x0, 0x0"
fixedsize main "$main"
[[ "$(prop "$main" _NET_WM_STATE)" != *SKIP_TASKBAR* ]] || fail "main: kept out of task bars"
# The class a desktop matches with the menu entry's StartupWMClass.
expect main "$main" WM_CLASS "\"plectora\", \"$(sed -n 's/^StartupWMClass=//p' desktop/*.desktop)\""
expect main "$main" _NET_WM_ICON_NAME '"Plectora V1.1"'
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do allows main "$main" "$action" no; done
[[ "$(xprop -root _NET_CLIENT_LIST)" == *"$(printf '0x%x' "$main")"* ]] ||
    fail "main: not in the window manager's client list"
shot main "$main"

# dialog TITLE KEYS...: opens a dialog from the menu bar with the keyboard; sets dialog.
dialog() {
    local title=$1
    shift
    xdotool key --delay 100 "$@"
    dialog=$(x_window "$title") || true
    [ -n "$dialog" ] || fail "$title did not open"
    x_waituntil sh -c "xprop -id $dialog _NET_WM_ALLOWED_ACTIONS | grep -q ACTION" ||
        fail "$title: Openbox does not manage it"
}
# answered TITLE KEY: the key closes the dialog, so it had the focus.
answered() {
    xdotool key "$2"
    x_waituntil sh -c "! xdotool search --onlyvisible --name '$1' >/dev/null" ||
        fail "$1: $2 did not close it"
}

dialog '^About\.\.$' alt Right Right Down Return
expect About "$dialog" _NET_WM_WINDOW_TYPE "_NET_WM_WINDOW_TYPE_TOOLBAR, _NET_WM_WINDOW_TYPE_DIALOG"
expect About "$dialog" WM_TRANSIENT_FOR "window id # $(printf '0x%x' "$main")"
expect About "$dialog" _MOTIF_WM_HINTS "0x3, 0x4, 0xa, 0x0, 0x0"
fixedsize About "$dialog"
for action in MINIMIZE RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do allows About "$dialog" "$action" no; done
shot about "$dialog"
answered '^About\.\.$' Return

dialog '^Transpose\.\.\.$' alt Right Down Return
expect Transpose "$dialog" _NET_WM_WINDOW_TYPE "_NET_WM_WINDOW_TYPE_TOOLBAR, _NET_WM_WINDOW_TYPE_UTILITY"
expect Transpose "$dialog" WM_TRANSIENT_FOR "window id # $(printf '0x%x' "$main")"
# functions: move and close
expect Transpose "$dialog" _MOTIF_WM_HINTS "0x3, 0x24, 0xa, 0x0, 0x0"
fixedsize Transpose "$dialog"
allows Transpose "$dialog" CLOSE yes
for action in MINIMIZE RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do allows Transpose "$dialog" "$action" no; done
shot transpose "$dialog"
answered '^Transpose\.\.\.$' Return

# Cancel, the third item of the File menu: nothing written, exit code 0.
xdotool key --delay 100 alt Down Down Down Return
rc=0
x_waitexit "$pid" 20 || rc=$?
pid=
[ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
[ ! -e "$work/sample.raw" ] || fail "Cancel wrote the sample file"
[ ! -e "$work/pattern.pat" ] || fail "Cancel wrote the pattern file"
echo "e2e-frames: passed"
