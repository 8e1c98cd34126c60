#!/usr/bin/env bash
# Builds every fuzz target (fuzz preset) and runs each for SECONDS, starting from the committed
# seed corpus. New inputs go to build/PRESET/corpus, never into the committed seeds; a crash or
# a failed property leaves its input in build/PRESET/artifacts and makes this script fail.
#   fuzz/run.sh [SECONDS] [PRESET]    PRESET: fuzz (Qt 5, the default) or qt6-fuzz
set -euo pipefail
seconds=${1:-60}
preset=${2:-fuzz}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${TESKURL_JOBS:-$(nproc 2>/dev/null || echo 2)}"

work=build/$preset
mkdir -p "$work/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# As many targets at a time as there are jobs: each is one process on one core.
jobs=${TESKURL_JOBS:-$(nproc 2>/dev/null || echo 2)}

run_target() {
    local target=$1
    mkdir -p "$work/corpus/$target"
    "$work/fuzz/$target" "$work/corpus/$target" "fuzz/corpus/$target" \
        -dict=fuzz/url.dict -max_total_time="$seconds" -max_len=8192 -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" \
        2>"$work/$target.log" || {
        tail -n 60 "$work/$target.log"
        echo "$target failed; its input is in $work/artifacts" >&2
        return 1
    }
    echo "== $target: ${seconds} s"
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' \
        "$work/$target.log" || true
}

failed=0
running=0
# The targets that fuzz/CMakeLists.txt builds, as it lists them.
while IFS= read -r target; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done <"$work/fuzz/targets.txt"
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
