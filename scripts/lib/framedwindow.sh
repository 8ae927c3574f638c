# shellcheck shell=bash
# Sourced after scripts/lib/xvfb.sh and scripts/lib/openbox.sh: the main window's place on
# the screen under a window manager (in a frame, the window's own coordinates are the
# frame's).
#
#   x_framedwindow WID     # waits for the painted window; sets X, Y, WIDTH, HEIGHT, MENU,
#                          # CLIENT_X and CLIENT_Y as x_mainwindow does
#   x_waitfocus WID        # waits until the window manager has given the window the focus
#   x_framegeometry WID    # sets FX, FY, FW and FH: the place and size of the window's frame
#   x_inside WID OTHER     # the window lies inside the window OTHER (of another program)

x_framedwindow() {
    x_geometry "$1"
    X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
    # shellcheck disable=SC2034 # read by the caller and by x_menuopen
    MENU=$((HEIGHT - 361)) CLIENT_X=$X CLIENT_Y=$((Y + HEIGHT - 361))
    x_waitpixel $((CLIENT_X + 560)) $((CLIENT_Y + 90)) 127,48,63 || fail "the window was not painted"
}

# The window manager gives a new window the focus; waiting for it keeps the first key from
# racing it.
x_waitfocus() {
    x_waituntil sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $1 ]" ||
        fail "the window manager did not give the window the focus"
}

# The frame is the child of the root that holds the window; a window without one is its own.
x_framegeometry() {
    local frame parent=$1
    until xwininfo -id "$parent" -children | grep -q 'Parent window id: .*(the root window)'; do
        frame=$(xwininfo -id "$parent" -children | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        [ -n "$frame" ] || break
        parent=$frame
    done
    eval "$(xwininfo -id "$parent" | awk '/Absolute upper-left X/ {print "FX=" $4} /Absolute upper-left Y/ {print "FY=" $4} /Width/ {print "FW=" $2} /Height/ {print "FH=" $2}')"
}

# A window embedded in another program's: OTHER is above it, below the root.
x_inside() {
    local window=$1 tree
    while tree=$(xwininfo -id "$window" -children) &&
        ! grep -q 'Parent window id: .*(the root window)' <<<"$tree"; do
        window=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
        [ -n "$window" ] || return 1
        [ $((window)) -ne $(($2)) ] || return 0
    done
    return 1
}
