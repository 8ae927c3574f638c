# Sourced by the scripts that run the real program: a private X server on a free display,
# the environment a Qt program needs there, and small helpers to look at what it shows.
#
#   source scripts/lib/xvfb.sh
#   xvfb_start            # sets DISPLAY and the Qt environment; stops the server on exit
#   wid=$(x_window 'Plectora V1\.15')
#   x_mainwindow          # waits for the painted main window; sets CLIENT_X, CLIENT_Y, ...
#
# A script with its own EXIT trap calls xvfb_stop from it.

xvfb_stop() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
    if [ -n "${XVFB_DIR:-}" ]; then
        rm -rf "$XVFB_DIR"
        XVFB_DIR=
    fi
}

# xvfb_start [WIDTHxHEIGHT]: the display number comes from the server itself (-displayfd).
xvfb_start() {
    local size=${1:-1024x768}
    XVFB_DIR=$(mktemp -d)
    chmod 700 "$XVFB_DIR"
    mkdir -m 700 "$XVFB_DIR/runtime"
    trap xvfb_stop EXIT
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$XVFB_DIR/display" 2>"$XVFB_DIR/xvfb.log" &
    XVFB_PID=$!
    local tries=0
    until [ -s "$XVFB_DIR/display" ]; do
        if ! kill -0 "$XVFB_PID" 2>/dev/null || [ $tries -ge 100 ]; then
            echo "Xvfb did not start:" >&2
            cat "$XVFB_DIR/xvfb.log" >&2
            return 1
        fi
        sleep 0.05
        tries=$((tries + 1))
    done
    export DISPLAY=":$(head -n1 "$XVFB_DIR/display")"
    export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_FONT_DPI=96
    export DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR="$XVFB_DIR/runtime"
}

# x_window REGEX [SECONDS]: the id of the visible window whose title matches, once it is there.
x_window() {
    timeout "${2:-10}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1
}

# x_geometry WID: sets X, Y, WIDTH and HEIGHT of the window.
x_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

# x_pixel X Y: the colour of a screen pixel as R,G,B. (A grab with xwd reads windows owned by
# another window, such as dialogs and pop-up menus, as black; import reads them as shown.)
x_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- |
        sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# x_waituntil COMMAND...: runs the command every tenth of a second until it succeeds, for
# X_WAIT seconds (10 by default).
x_waituntil() {
    local deadline=$((SECONDS + ${X_WAIT:-10}))
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

x_pixelis() { [ "$(x_pixel "$1" "$2")" = "$3" ]; }
x_pixelisnot() { ! x_pixelis "$@"; }

# x_waitpixel X Y R,G,B: waits until the screen pixel has that colour.
x_waitpixel() { x_waituntil x_pixelis "$@"; }

# x_mainwindow: waits for the main window and its first paint (the maroon background); sets
# X, Y, WIDTH, HEIGHT of the window, MENU (the menu bar's height) and CLIENT_X, CLIENT_Y (the
# top-left corner of the 742 x 361 client area below the menu bar).
x_mainwindow() {
    local wid
    wid=$(x_window 'Plectora V1\.15') || true
    [ -n "$wid" ] || fail "the main window did not appear"
    x_geometry "$wid"
    MENU=$((HEIGHT - 361))
    CLIENT_X=$X
    CLIENT_Y=$((Y + MENU))
    x_waitpixel $((CLIENT_X + 560)) $((CLIENT_Y + 90)) 127,48,63 || fail "the window was not painted"
}

# x_litsteps: how many pixels of the step numbers' row show the lit step, red among the black
# numbers on light green; none when no step is being heard.
x_litsteps() {
    import -window root -crop "340x14+$((CLIENT_X + 118))+$((CLIENT_Y + 24))" -depth 8 txt:- |
        grep -cE '\((2[0-9][0-9]|1[5-9][0-9]),([0-9]|[1-5][0-9]),([0-9]|[1-5][0-9])\)'
}
x_steplit() { [ "$(x_litsteps)" -gt 5 ]; }

# fail MESSAGE: ends the script with its name and the message.
fail() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}

# x_waitexit PID [SECONDS]: waits for the process to end and returns its exit code; 124 when
# it is still running at the deadline (it is then killed).
x_waitexit() {
    local deadline=$((SECONDS + ${2:-10}))
    while kill -0 "$1" 2>/dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            kill "$1" 2>/dev/null
            wait "$1" 2>/dev/null
            return 124
        fi
        sleep 0.05
    done
    wait "$1"
}
