#!/usr/bin/env bash
# Instruction counts (callgrind) of Url(text), fromUserInput, getHost() and toString() over the
# benchmark corpus and over the same corpus with its international hosts in ASCII, through Url
# and directly on Qt, for the work tree and, given BASE, the library at that commit (one driver
# serves both: the ABI is stable). Each figure is COUNT operations with the run of 0 operations
# (the process start and the corpus) subtracted.
#   bench/cost.sh [BASE] [COUNT]
set -euo pipefail
base=${1:-} count=${2:-2048}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
work=build/cost
mkdir -p "$work"
# shellcheck source=bench/release-build.sh
source bench/release-build.sh

configure_release . "$work/tree" -DTESKURL_BUILD_BENCHMARKS=ON
cmake --build "$work/tree" --target TeskUrl teskurl_cost -j "$jobs" >/dev/null
sides=(tree)
if [ -n "$base" ]; then
    rm -rf "$work/base-source"
    mkdir -p "$work/base-source"
    git archive "$base" | tar -x -C "$work/base-source"
    # git archive gives each file its commit's time, older than the objects that an earlier
    # BASE left, which a build would then keep: the base is built afresh.
    rm -rf "$work/base"
    configure_release "$work/base-source" "$work/base"
    cmake --build "$work/base" --target TeskUrl -j "$jobs" >/dev/null
    sides+=(base)
fi
driver=$work/tree/bench/teskurl_cost

instructions() { # library-folder side member corpus count
    LD_LIBRARY_PATH=$1 valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$driver" "$2" "$3" "$4" "$5" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

measure() { # library-folder side member corpus
    local full start
    full=$(instructions "$1" "$2" "$3" "$4" "$count")
    start=$(instructions "$1" "$2" "$3" "$4" 0)
    echo $((full - start))
}

printf '%-10s %-7s %-6s %14s %14s %8s' member corpus lib "through Url" "on Qt" ratio
[ -n "$base" ] && printf ' %10s' "to $base"
printf '\n'
for member in text userinput host string; do
    for corpus in bench ascii; do
        qt=$(measure "$work/tree" qt "$member" "$corpus")
        tree=$(measure "$work/tree" url "$member" "$corpus")
        printf '%-10s %-7s %-6s %14d %14d %8.3f' "$member" "$corpus" tree "$tree" "$qt" \
            "$(echo "$tree / $qt" | bc -l)"
        if [ -n "$base" ]; then
            old=$(measure "$work/base" url "$member" "$corpus")
            printf ' %10.3f\n' "$(echo "$tree / $old" | bc -l)"
            printf '%-10s %-7s %-6s %14d %14d %8.3f\n' "$member" "$corpus" base "$old" "$qt" \
                "$(echo "$old / $qt" | bc -l)"
        else
            printf '\n'
        fi
    done
done
