# Sourced by the scripts that run the real program: a private X server on a free display,
# the environment a Qt program needs there, and small helpers to look at what it shows.
#
#   source scripts/lib/xvfb.sh
#   xvfb_start            # sets DISPLAY and the Qt environment; stops the server on exit
#   wid=$(x_window 'Plectora V1\.15')
#   x_waitpixel 600 40 '127,48,63'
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

# x_pixel X Y: the colour of a screen pixel as R,G,B.
x_pixel() {
    xwd -root -silent | convert xwd:- -crop "1x1+$1+$2" -depth 8 txt:- |
        sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# x_waitpixel X Y R,G,B [SECONDS]: waits until the screen pixel has that colour.
x_waitpixel() {
    local deadline=$((SECONDS + ${4:-10}))
    until [ "$(x_pixel "$1" "$2")" = "$3" ]; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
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
