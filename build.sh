#!/usr/bin/env bash
# Builds and checks TeskUrl on Debian 12. Each command installs the Debian packages it needs
# first (as root, or through sudo).
#
#   ./build.sh example [URL...]   build urlinfo (release preset) and run it on the URLs
#   ./build.sh test               build and run every test and check (what CI runs)
#   ./build.sh quick              build and run the unit, example and package tests only (dev)
#   ./build.sh bench              run the benchmarks and write docs/benchmarks.md
#   ./build.sh deps [example|test|bench]   only install the packages
set -euo pipefail

cd "$(dirname "$0")"

example_packages=(cmake ninja-build g++ qtbase5-dev)
test_packages=("${example_packages[@]}" libgtest-dev pkg-config clang-14 libclang-rt-14-dev
    valgrind libbenchmark-dev abigail-tools g++-mingw-w64-x86-64 doxygen)
bench_packages=("${example_packages[@]}" libbenchmark-dev libboost-url1.81-dev gnuplot-nox python3
    util-linux)

jobs=$(nproc 2>/dev/null || echo 2)

say() { printf '\n== %s\n' "$*"; }

# Runs one CTest preset and adds its test count to the total printed at the end.
tests_passed=0
run_ctest() {
    local log
    log=$(mktemp)
    ctest --preset "$1" | tee "$log"
    local count
    count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    rm -f "$log"
    tests_passed=$((tests_passed + ${count:-0}))
}

install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

configure_and_build() {
    local preset=$1
    shift
    say "configure and build: $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" "$@"
}

run_example() {
    install_packages "${example_packages[@]}"
    configure_and_build release --target urlinfo
    if [ $# -eq 0 ]; then
        set -- "https://B%C3%BCcher.de/suche?q=rust&lang=de&q=go#top"
    fi
    say "urlinfo $*"
    ./build/release/examples/urlinfo "$@"
}

run_quick() {
    configure_and_build dev
    say "tests: dev (unit, example, package, ABI, Windows-client and benchmark smoke checks)"
    run_ctest dev
}

run_test() {
    install_packages "${test_packages[@]}"
    run_quick

    say "API documentation (Doxygen warnings are errors)"
    cmake --build --preset dev --target docs

    say "tests: valgrind"
    run_ctest valgrind

    configure_and_build asan
    say "tests: asan (AddressSanitizer, UndefinedBehaviorSanitizer, leak detection)"
    run_ctest asan

    configure_and_build tsan --target teskurl_thread_tests
    say "tests: tsan (ThreadSanitizer, thread test)"
    run_ctest tsan

    configure_and_build static
    say "tests: static library"
    run_ctest static

    say "fuzzing: ${TESKURL_FUZZ_SECONDS:-60} s per target"
    fuzz/run.sh "${TESKURL_FUZZ_SECONDS:-60}"

    say "all tests and checks passed"
    echo "ctest: ${tests_passed} passed, 0 failed"
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
    example) run_example "$@" ;;
    test) run_test ;;
    quick)
        install_packages "${test_packages[@]}"
        run_quick
        ;;
    bench)
        install_packages "${bench_packages[@]}"
        bench/run.sh
        ;;
    deps)
        case "${1:-test}" in
            example) install_packages "${example_packages[@]}" ;;
            bench) install_packages "${bench_packages[@]}" ;;
            *) install_packages "${test_packages[@]}" ;;
        esac
        ;;
    *)
        sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
        exit 2
        ;;
esac
