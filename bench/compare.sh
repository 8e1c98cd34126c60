#!/usr/bin/env bash
# Compares the speed of the library at commit BASE with the work tree's, member by member.
#
#   bench/compare.sh BASE [ROUNDS] [FILTER]
#
# Both libraries are built in Release; one benchmark binary, built from the work tree without
# a build RPATH, runs on either through LD_LIBRARY_PATH (the ABI is stable, so one binary serves
# both). The two alternate in ABBA order over ROUNDS rounds (default 30) of short runs, pinned to
# one CPU of the caller's affinity mask, so that drift in the machine's speed falls on both
# sides alike. For each benchmark matching FILTER (a Google Benchmark regex; default every
# member through Url, "/Url$"), it prints the median of the per-round ratios work/BASE and their
# interquartile range: below 1 the work tree is faster.
set -euo pipefail
[ $# -ge 1 ] || {
    echo "usage: bench/compare.sh BASE [ROUNDS] [FILTER]" >&2
    exit 2
}
base=$1 rounds=${2:-30} filter=${3:-/Url\$}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
work=build/compare
mkdir -p "$work"
# shellcheck source=bench/release-build.sh
source bench/release-build.sh

echo "building the library at $base"
rm -rf "$work/base-source"
mkdir -p "$work/base-source"
git archive "$base" | tar -x -C "$work/base-source"
# git archive gives each file its commit's time, older than the objects that an earlier
# BASE left, which a build would then keep: the base is built afresh.
rm -rf "$work/base"
configure_release "$work/base-source" "$work/base"
cmake --build "$work/base" --target TeskUrl -j "$jobs" >/dev/null

echo "building the work tree's library and the benchmarks"
configure_release . "$work/tree" -DTESKURL_BUILD_BENCHMARKS=ON
cmake --build "$work/tree" --target TeskUrl teskurl_bench -j "$jobs" >/dev/null
bench=$work/tree/bench/teskurl_bench

# The binary must load the library of the folder it is given, not one found elsewhere.
for side in base tree; do
    loaded=$(LD_LIBRARY_PATH=$work/$side ldd "$bench" | sed -n 's/.*libTeskUrl.so.1 => \([^ ]*\).*/\1/p')
    [ "$(realpath "$(dirname "$loaded")")" = "$(realpath "$work/$side")" ] || {
        echo "the benchmarks load $loaded, not the library in $work/$side" >&2
        exit 1
    }
done

cpu=$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
echo "$rounds rounds on CPU $cpu, benchmarks matching $filter"
results=$work/results
rm -rf "$results"
mkdir -p "$results"
run_side() {
    LD_LIBRARY_PATH=$work/$1 taskset -c "$cpu" "$bench" --benchmark_filter="$filter" \
        --benchmark_min_time=0.05 --benchmark_format=json >"$results/$2-$1.json" 2>/dev/null
}
for ((round = 0; round < rounds; ++round)); do
    if ((round % 2 == 0)); then
        run_side base "$round"
        run_side tree "$round"
    else
        run_side tree "$round"
        run_side base "$round"
    fi
    printf '.'
done
echo

python3 - "$results" "$rounds" "$base" <<'PY'
import json, os, statistics, sys
results, rounds, base = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def times(path):
    with open(path) as stream:
        return {b["name"]: b["cpu_time"] for b in json.load(stream)["benchmarks"]}
ratios = {}
for r in range(rounds):
    old = times(os.path.join(results, "%d-base.json" % r))
    new = times(os.path.join(results, "%d-tree.json" % r))
    for name in old:
        if name in new:
            ratios.setdefault(name, []).append(new[name] / old[name])
width = max(len(n) for n in ratios)
print("%-*s  %s" % (width, "benchmark", "work tree / %s: median [interquartile range]" % base))
for name, values in ratios.items():
    q = statistics.quantiles(values, n=4)
    print("%-*s  %.3f [%.3f, %.3f]" % (width, name, statistics.median(values), q[0], q[2]))
PY
