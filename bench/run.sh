#!/usr/bin/env bash
# Runs the benchmarks (bench preset, Release) and writes docs/benchmarks.md with its plot
# docs/benchmarks-growth.svg. Takes a few minutes.
#   bench/run.sh [extra Google Benchmark flags]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc 2>/dev/null || echo 2)"

out=build/bench/results
mkdir -p "$out" docs
# Pinned to one core and interleaved at random, so that neither the scheduler nor the order of
# the benchmarks favours one side of a pair; the medians of the repetitions are reported.
pin=()
# One CPU that this process may run on: the caller's own affinity (a taskset of its own, a
# container's CPU set) decides which.
command -v taskset >/dev/null &&
    pin=(taskset -c "$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')")
"${pin[@]}" build/bench/bench/teskurl_bench \
    --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/results.json" --benchmark_out_format=json "$@"

python3 bench/report.py "$out/results.json" docs/benchmarks.md "$out/growth.dat"
gnuplot -e "data='$out/growth.dat'; output='docs/benchmarks-growth.svg'" bench/growth.gp
echo "wrote docs/benchmarks.md and docs/benchmarks-growth.svg"
