# shellcheck shell=bash
# Sourced by the benchmarks that count a process's processor time thread by thread, from the
# scheduler's own figures (/proc/PID/task/*/schedstat: the run time in nanoseconds and how
# often the thread was switched in).

# threadtimes PID [NAME]: "TID THREAD NANOSECONDS RUNS" for every thread of the process so
# far, each thread named NAME if given.
threadtimes() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "${2:-$(tr ' ' _ <"$task/comm")}" \
            "$(cut -d' ' -f1,3 "$task/schedstat")"
    done
}

# threadspent BEFORE AFTER: "THREAD NANOSECONDS RUNS" between the two lists of threadtimes, per
# thread name; a thread started in between counts from its start.
threadspent() {
    awk 'NR == FNR { t[$1] = $3; n[$1] = $4; next }
        { spent[$2] += $3 - t[$1]; runs[$2] += $4 - n[$1] }
        END { for (name in spent) print name, spent[name], runs[name] }' "$1" "$2"
}
