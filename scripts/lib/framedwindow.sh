# shellcheck shell=bash
# Sourced after scripts/lib/xvfb.sh: Openbox on the private display, the main window's place
# on the screen under it (in a frame, the window's own coordinates are the frame's), and the
# File menu's items.
#
#   wm_start WORK          # Openbox with its packaged configuration; sets WM_PID
#   x_framedwindow WID     # waits for the painted window; sets X, Y, WIDTH, HEIGHT, MENU,
#                          # CLIENT_X and CLIENT_Y as x_mainwindow does
#   x_fileitem N           # the n-th item of the File menu: its title (the first word of the
#                          # menu bar) clicked, the item picked with the arrow keys

wm_start() {
    mkdir -m 700 "$1/home"
    HOME="$1/home" XDG_CONFIG_HOME="$1/home/config" openbox --sm-disable >"$1/openbox.log" 2>&1 &
    # shellcheck disable=SC2034 # the sourcing script ends it
    WM_PID=$!
    x_waituntil sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "Openbox did not start: $(cat "$1/openbox.log")"
}

x_framedwindow() {
    x_geometry "$1"
    X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
    MENU=$((HEIGHT - 361)) CLIENT_X=$X CLIENT_Y=$((Y + HEIGHT - 361))
    x_waitpixel $((CLIENT_X + 560)) $((CLIENT_Y + 90)) 127,48,63 || fail "the window was not painted"
}

x_fileitem() {
    local title_x=$((X + 14)) title_y=$((Y + MENU / 2)) below=$((Y + MENU + 12))
    local before
    before=$(x_pixel "$title_x" "$below")
    xdotool mousemove "$title_x" "$title_y" click 1
    x_waituntil x_pixelisnot "$title_x" "$below" "$before" || fail "the File menu did not open"
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
}
