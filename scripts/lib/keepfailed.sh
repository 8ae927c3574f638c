# shellcheck shell=bash
# Sourced by tests that may fail under load: keep_failed BUILD NAME FOLDER copies the work
# folder (logs, sessions, recordings) into BUILD/Testing/failed, as such a failure may not
# come back, and says where.
keep_failed() {
    local kept
    kept=$1/Testing/failed/$2.$(date -u +%Y%m%dT%H%M%S).$$
    mkdir -p "$kept" && cp -r "$3"/. "$kept"/ 2>/dev/null && echo "== kept in $kept"
}
