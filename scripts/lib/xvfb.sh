# shellcheck shell=bash
# Sourced by the scripts that run the real program: a private X server on a free display,
# the environment a Qt program needs there, and small helpers to look at what it shows.
#
#   source scripts/lib/xvfb.sh
#   xvfb_start            # sets DISPLAY and the Qt environment; stops the server on exit
#   wid=$(x_window "$X_MAINTITLE")
#   x_mainwindow          # waits for the painted main window; sets CLIENT_X, CLIENT_Y, ...
#   x_stepblock 5         # the client-area centre of step 5's block, as "X Y"
#
# A script with its own EXIT trap calls xvfb_stop from it.

# The windows' titles, and the same as patterns for x_window: the main window's, and the
# message boxes', the only windows titled exactly so.
X_MAINNAME="Plectora V1.15"
X_BOXNAME="Plectora V1.1"
X_MAINTITLE=${X_MAINNAME//./\\.}
X_BOXTITLE="^${X_BOXNAME//./\\.}\$"

# x_boxshown: a message box is on the screen; x_boxgone, x_maingone: none, no main window.
x_boxshown() { xdotool search --onlyvisible --name "$X_BOXTITLE" >/dev/null 2>&1; }
x_boxgone() { ! x_boxshown; }
x_maingone() { ! xdotool search --onlyvisible --name "$X_MAINTITLE" >/dev/null 2>&1; }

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
# shellcheck disable=SC2120 # the size is optional
xvfb_start() {
    local size=${1:-1024x768}
    XVFB_DIR=$(mktemp -d)
    chmod 700 "$XVFB_DIR"
    mkdir -m 700 "$XVFB_DIR/runtime"
    # Only where the caller has no clean-up of its own, which then calls xvfb_stop itself.
    [ -n "$(trap -p EXIT)" ] || trap xvfb_stop EXIT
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
    DISPLAY=":$(head -n1 "$XVFB_DIR/display")"
    export DISPLAY
    export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_FONT_DPI=96
    export DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR="$XVFB_DIR/runtime"
    # The program's recent files go to a configuration of the run's own.
    export XDG_CONFIG_HOME="$XVFB_DIR/config"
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

# x_mainwindow [REGEX]: waits for the main window (the host's title unless REGEX is given) and
# its first paint (the maroon background); sets X, Y, WIDTH, HEIGHT of the window, MENU (the
# menu bar's height) and CLIENT_X, CLIENT_Y (the top-left corner of the 742 x 361 client area
# below the menu bar).
# shellcheck disable=SC2120 # the title is optional
x_mainwindow() {
    local wid
    wid=$(x_window "${1:-$X_MAINTITLE}") || true
    [ -n "$wid" ] || fail "the main window did not appear"
    x_geometry "$wid"
    MENU=$((HEIGHT - 361))
    CLIENT_X=$X
    CLIENT_Y=$((Y + MENU))
    x_waitpixel $((CLIENT_X + 560)) $((CLIENT_Y + 90)) 127,48,63 || fail "the window was not painted"
}

# The step blocks' places as the view model holds them (src/view/stepbar.h), inside the step
# bar, which lies at 112, 8 in the client area; every block is 17 x 17.
XVFB_STEPBAR=$(dirname "${BASH_SOURCE[0]}")/../../src/view/stepbar.h
read -r -a STEPBLOCK_LEFTS <<<"$(sed -n '/stepblockleft = {/,/};/p' "$XVFB_STEPBAR" |
    sed 's/.*{//; s/}.*//' | tr -s ',\n ' '  ')"
STEPBLOCK_TOP=$(sed -n 's/.*stepblocktop = \([0-9]*\);.*/\1/p' "$XVFB_STEPBAR")

# x_stepblock K: the centre of step K's block in client-area coordinates, as "X Y".
x_stepblock() {
    echo "$((112 + STEPBLOCK_LEFTS[$1 - 1] + 8)) $((8 + STEPBLOCK_TOP + 8))"
}

# x_menutitle N: the screen x of the middle of the n-th word of the main window's menu bar
# (X, Y, WIDTH and MENU as x_mainwindow sets them): the columns of the bar that hold a dark pixel,
# split into words where the gap is wider than the gap between two letters.
x_menutitle() {
    local n=$1
    import -window root -crop "${WIDTH}x${MENU}+${X}+${Y}" -depth 8 txt:- |
        awk -F'[,:() ]+' -v n="$n" -v left="$X" '
            NR > 1 && $4 < 100 { dark[$1] = 1 }
            END {
                for (x = 0; x < 4096; x++) {
                    if (!(x in dark)) continue
                    if (last == "" || x - last > 8) { words++; first[words] = x }
                    end[words] = x; last = x
                }
                if (words >= n) print left + int((first[n] + end[n]) / 2)
            }'
}

# In client-area coordinates (CLIENT_X, CLIENT_Y as x_mainwindow sets them):
# click X Y [BUTTON]; waitpixel X Y R,G,B MESSAGE (fails with MESSAGE); blockx STEP, the x of
# the centre of that step's block (the step bar lies at 112, 8).
click() { xdotool mousemove $((CLIENT_X + $1)) $((CLIENT_Y + $2)) click "${3:-1}"; }
waitpixel() { x_waitpixel $((CLIENT_X + $1)) $((CLIENT_Y + $2)) "$3" || fail "$4"; }
blockx() { echo $((112 + STEPBLOCK_LEFTS[$1 - 1] + 8)); }

# x_menuopen N: opens the n-th menu of the bar by its title (X, Y, WIDTH and MENU as
# x_mainwindow sets them) and waits until it shows.
x_menuopen() {
    local title_x title_y=$((Y + MENU / 2)) below=$((Y + MENU + 12)) before
    title_x=$(x_menutitle "$1")
    before=$(x_pixel "$title_x" "$below")
    xdotool mousemove "$title_x" "$title_y" click 1
    x_waituntil x_pixelisnot "$title_x" "$below" "$before" || fail "menu $1 did not open"
}

# x_menuitem N ITEM: opens the n-th menu and picks its ITEM-th item with the arrow keys
# (separators are skipped).
x_menuitem() {
    x_menuopen "$1"
    for _ in $(seq "$2"); do xdotool key Down; done
    xdotool key Return
}

# x_transposeby N: in the Transpose dialog that is opening, N clicks on ">" and Return.
x_transposeby() {
    # shellcheck disable=SC2034 # SCREEN and WINDOW: set by x_geometry, kept local here
    local dialog X Y WIDTH HEIGHT SCREEN WINDOW
    dialog=$(x_window 'Transpose\.\.\.') || true
    [ -n "$dialog" ] || fail "the Transpose dialog did not open"
    x_geometry "$dialog"
    # Panel1 lies at 9, 37 and the ">" arrow at 101, 8 inside it; the dialog is maroon.
    x_waituntil x_pixelis $((X + 2)) $((Y + 125)) 127,48,63 ||
        fail "the Transpose dialog was not painted"
    for _ in $(seq "$1"); do
        xdotool mousemove $((X + 9 + 101 + 6)) $((Y + 37 + 8 + 14)) click 1
    done
    xdotool windowfocus --sync "$dialog" key Return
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

# x_clickrender [LEFT TOP]: clicks the render button, at 680, 332 in the client area that starts
# at LEFT, TOP (CLIENT_X, CLIENT_Y as x_mainwindow sets them by default).
x_clickrender() { xdotool mousemove $((${1:-$CLIENT_X} + 680)) $((${2:-$CLIENT_Y} + 332)) click 1; }

# x_renderandgo PID [LEFT TOP]: Render and go with the render button; fails unless the program
# then ends with exit code 0.
x_renderandgo() {
    local program=$1 rc=0
    shift
    x_clickrender "$@"
    x_waitexit "$program" 20 || rc=$?
    [ "$rc" -eq 0 ] || fail "exit code $rc, not 0"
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
