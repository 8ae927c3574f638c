# shellcheck shell=bash
# Sourced by the benchmarks that time a whole process against its peer: the two run in turns,
# pair by pair, the first in even pairs and second in odd ones, so that a change of the
# machine's load or of the core's speed falls on both. The caller pins them to a core.
#
#   source scripts/lib/inturns.sh
#   inturns RUNS FIRST SECOND >pairs   # FIRST and SECOND name arrays: one command each;
#                                      # once each to warm the caches, then "FIRST SECOND"
#                                      # in microseconds a line
#   median <values                     # the median of one number a line

# took_us COMMAND...: runs it, its output dropped; prints how long it took in microseconds.
took_us() {
    local start
    start=${EPOCHREALTIME/./}
    "$@" >/dev/null 2>&1
    echo $((${EPOCHREALTIME/./} - start))
}

inturns() {
    local runs=$1 i a b
    local -n first=$2 second=$3
    took_us "${first[@]}" >/dev/null
    took_us "${second[@]}" >/dev/null
    for ((i = 0; i < runs; i++)); do
        if ((i % 2 == 0)); then
            a=$(took_us "${first[@]}")
            b=$(took_us "${second[@]}")
        else
            b=$(took_us "${second[@]}")
            a=$(took_us "${first[@]}")
        fi
        echo "$a $b"
    done
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
