# shellcheck shell=bash
# Sourced by the scripts that drive the tests' own host of the plugin and its editor
# (plectora-lv2-uihost), with its files in the caller's folder $work:
#
#   uihost_start BUILD_FOLDER external|show PATTERN
#                         # starts it; sets host to its process and opens descriptor 7 on
#                         # its commands; its log is $work/log, its output $work/host.out
#   uihost_stop           # from the caller's clean-up

uihost_start() {
    mkfifo "${work:?}/commands"
    "$1/tests/plectora-lv2-uihost" "$2" "$3" "$work/commands" "$work/log" \
        "$work/recorded.f32" >"$work/host.out" 2>&1 &
    host=$!
    exec 7>"$work/commands"
}

# uihost_stop: closes its commands and ends it, where it still runs.
uihost_stop() {
    exec 7>&- 2>/dev/null || true
    if [ -n "${host:-}" ]; then kill "$host" 2>/dev/null || true; fi
}
