#!/usr/bin/env bash
# Builds and checks TeskUrl on Debian 12 or 13. Each command installs the Debian packages it
# needs first (as root, or through sudo). Run it without arguments for the list of commands.
# The NAME_packages arrays are declared in a loop over package_lists, which shellcheck cannot see.
# shellcheck disable=SC2154
set -euo pipefail

cd "$(dirname "$0")"

# The package lists, each made by package_list from package names and from lists made above it
# (@NAME). A list that names one not made yet stops every command at once: it would expand to
# nothing and leave its packages out without a word. The names of the lists, once: deps,
# packages and the usage take them from here.
package_lists=(example quick windows release deb test firefox bench)
for name in "${package_lists[@]}"; do
    declare -a "${name}_packages=()"
done
unset name
known_list() { case " ${package_lists[*]} " in *" $1 "*) return 0 ;; esac; return 1; }
# package_list NAME [PACKAGE | @LIST]...
package_list() {
    known_list "$1" || {
        echo "build.sh: package_list $1: not a name of package_lists" >&2
        exit 70
    }
    local -n list="${1}_packages"
    local name=$1 item package
    shift
    list=()
    for item in "$@"; do
        if [ "${item#@}" != "$item" ]; then
            known_list "${item#@}" || {
                echo "build.sh: the package list $name uses ${item#@}, which does not exist" >&2
                exit 70
            }
            local -n included="${item#@}_packages"
            if [ ${#included[@]} -eq 0 ]; then
                echo "build.sh: the package list $name uses ${item#@}, which is not made before" \
                    "it" >&2
                exit 70
            fi
            set -- "${included[@]}"
            unset -n included
        else
            set -- "$item"
        fi
        # Each package once, where it first appears.
        for package in "$@"; do
            case " ${list[*]} " in
                *" $package "*) ;;
                *) list+=("$package") ;;
            esac
        done
    done
}

# The one place where the names differ by Debian release (12 "bookworm", 13 "trixie"). Clang
# is Debian's default version through its unversioned packages (clang 14 on 12, clang 19 on 13).
# shellcheck disable=SC1091
debian_release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_ID:-}")
case "$debian_release" in
    12) boost_url_package=libboost-url1.81-dev ;;
    *) boost_url_package=libboost-url-dev ;;
esac

package_list example cmake ninja-build g++ qtbase5-dev nlohmann-json3-dev
package_list quick @example libgtest-dev
# The Windows leg: the MinGW-w64 cross compilers, Wine to run what they build, and what
# tools/qt-mingw.sh needs to fetch and build Qt's sources (not Qt's whole build-dep set; Qt 6
# runs the host moc and rcc of qt6-base-dev-tools).
package_list windows @quick g++-mingw-w64-x86-64 wine wine64 dpkg-dev perl make python3 \
    qt6-base-dev qt6-base-dev-tools
# Release archives: zip for Windows; the release check reads them back with unzip, gdb and
# pkg-config, and diffoscope shows what differs when two builds do.
package_list release @windows zip unzip gdb pkg-config diffoscope-minimal
# Debian packages: dpkg-buildpackage checks for build-essential, debhelper's CMake support
# builds them, groff and man-db format urlinfo's manual page, lintian and the ABI check read
# them.
package_list deb @example build-essential debhelper dpkg-dev lintian git abigail-tools \
    pkg-config groff-base man-db
# docs/security.md's checks read URLs as a browser does (Node.js's URL class) and as libcurl
# does; the fuzz targets need clang's libFuzzer (libclang-rt-dev).
package_list test @release @deb clang libclang-rt-dev clang-format valgrind libbenchmark-dev \
    abigail-tools doxygen git nodejs libcurl4-openssl-dev libicu-dev unicode-data bzip2
# The comparison of the display policy with Firefox's, on Qt 5 and Qt 6: only the firefox
# stage installs Firefox, so the test list and the other stages do without it.
package_list firefox @quick firefox-esr nodejs libicu-dev qt6-base-dev
# The benchmarks; bench/cost.sh counts instructions with valgrind's callgrind and divides with bc,
# and it and bench/compare.sh take the library of an older commit from git.
package_list bench @example libbenchmark-dev "$boost_url_package" gnuplot-nox python3 util-linux \
    valgrind bc git

# One job a core, or TESKURL_JOBS (the scripts build.sh runs honour it too), which is a cap:
# then no run takes more jobs than it says, the suites under Wine neither.
jobs_capped=${TESKURL_JOBS:+yes}
jobs=${TESKURL_JOBS:-$(nproc 2>/dev/null || echo 2)}
case "$jobs" in
    '' | 0* | *[!0-9]*)
        echo "build.sh: TESKURL_JOBS must be a number of jobs, 1 or more, not '$jobs'" >&2
        exit 2
        ;;
esac
export TESKURL_JOBS=$jobs

# Each heading says how long the command has run, so that a log shows where the time goes.
say() { printf '\n== %s (at %d s)\n' "$*" "$SECONDS"; }

# The stages of ./build.sh test, in the order they run: quick first (the dev build that the
# later stages use), then each check. ./build.sh test STAGE... runs quick and the stages named.
test_stages=(quick docs format valgrind size-limit asan tsan static qt6 firefox qt6-asan windows
    release deb fuzz)
known_stage() { case " ${test_stages[*]} " in *" $1 "*) return 0 ;; esac; return 1; }

usage() {
    local lists stages
    lists=${package_lists[*]}
    stages=${test_stages[*]}
    cat <<USAGE
usage: ./build.sh COMMAND

  example [URL...]   build urlinfo (release preset) and run it on the URLs
  quick              build the dev preset and run its tests: unit, example and package tests,
                     plus the ABI and benchmark smoke checks where their tools are installed
  windows            cross-build the Windows DLL on Qt 5 and on Qt 6 with MinGW-w64 (Qt Core
                     built once from Debian's sources and cached), run its tests under Wine,
                     install build/windows-mingw/install and build/windows-mingw-qt6/install,
                     run urlinfo.exe from each, and one urlinfo.exe on either DLL
  release [DIST]     write the release archives, debug archives, Qt sources, SBOM and
                     SHA256SUMS into dist/ (tools/release.sh), and check them as their users
                     would use them (tests/package/check-release.sh)
  deb [DIST]         write the Debian packages (libteskurl1, libteskurl-dev, teskurl-tools and
                     their -dbgsym packages) into dist/deb/ (tools/deb.sh)
  test [STAGE...]    everything: quick, the Doxygen reference, formatting, valgrind, the
                     size-limit suite, the sanitizer, static, Qt 6 and Windows builds, the
                     display policy against Firefox (which only that stage installs), the
                     release and the Debian packages built twice and compared, the packages
                     installed, used and purged, and a short run of each fuzz target; with
                     stages, quick and those only. Stages: ${stages}
  stages             print the stages of test, one a line
  bench              run the benchmarks and write docs/benchmarks.md
  deps [LIST]        only install a package list (default: test)
  packages [LIST]    print a package list (default: test) for this Debian release, one a line
                     Lists: ${lists}

TESKURL_JOBS caps the parallel jobs (default: one a core, four a core for the suites under
Wine); TESKURL_STOP_ON_FAILURE=1 stops each test suite at its first failing test.
USAGE
}

# Runs one CTest preset (with JOBS tests at a time, by default one a core) and adds its test
# count to the total printed at the end.
tests_passed=0
run_ctest() {
    local log status=0 count
    local stop=()
    [ "${TESKURL_STOP_ON_FAILURE:-0}" = 1 ] && stop=(--stop-on-failure)
    log=$(mktemp)
    ctest --preset "$1" -j "${2:-$jobs}" "${stop[@]}" | tee "$log" || status=$?
    count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    rm -f "$log"
    [ "$status" -eq 0 ] || return "$status"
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

# configure_and_build PRESET [-DVAR=VALUE...] [-- BUILD-ARGS...]
configure_and_build() {
    local preset=$1
    shift
    local configure_args=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        configure_args+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    say "configure and build: $preset"
    local log
    log=$(mktemp)
    cmake --preset "$preset" "${configure_args[@]}" >"$log" 2>&1 || {
        cat "$log"
        rm -f "$log"
        return 1
    }
    # Only what the user should know of: skipped checks and warnings.
    grep -A3 -E '^(-- Skipping|CMake Warning)' "$log" || true
    rm -f "$log"
    cmake --build --preset "$preset" -j "$jobs" "$@"
}

run_example() {
    install_packages "${example_packages[@]}"
    configure_and_build release -- --target urlinfo
    if [ $# -eq 0 ]; then
        set -- "https://B%C3%BCcher.de/suche?q=rust&lang=de&q=go#top"
    fi
    say "urlinfo $*"
    ./build/release/examples/urlinfo "$@"
}

run_quick() {
    configure_and_build dev "$@"
    say "tests: dev (unit, example, package, ABI, Windows-client and benchmark smoke checks)"
    run_ctest dev
}

# One Windows leg: the DLL on one Qt major, its suites under Wine, its install tree, and
# urlinfo.exe run from that tree alone.
windows_leg() {
    local major=$1 preset=$2 host=$3 url=$4
    configure_and_build "$preset"
    say "tests: $preset (the DLL's suites on Qt $major, under Wine)"
    # A test under Wine mostly waits for Wine to start: four a core (47 s down to 12 s on two),
    # unless TESKURL_JOBS caps the jobs.
    local tests=$((jobs * 4))
    if [ -n "$jobs_capped" ]; then
        tests=$jobs
    fi
    run_ctest "$preset" "$tests"

    say "install: build/$preset/install"
    rm -rf "build/$preset/install"
    cmake --install "build/$preset" >/dev/null
    ls "build/$preset/install/bin"
    say "urlinfo.exe from the Qt $major install tree alone"
    tests/package/check-urlinfo-exe.sh "build/$preset/install/bin" "$url" "$host"
}

run_windows() {
    local major started prefix
    for major in 5 6; do
        say "Qt $major Core for Windows (built once, then cached)"
        started=$SECONDS
        # Assigned on its own, so that a failure of qt-mingw.sh stops the run (inside echo's
        # arguments its status would be lost).
        prefix=$(tools/qt-mingw.sh "$major") || {
            echo "building Qt $major for x86_64-w64-mingw32 failed (tools/qt-mingw.sh $major)" >&2
            return 1
        }
        [ -f "$prefix/.complete" ] || {
            echo "tools/qt-mingw.sh $major gave no complete Qt prefix: '$prefix'" >&2
            return 1
        }
        echo "Qt $major for x86_64-w64-mingw32: $prefix ($((SECONDS - started)) s)"
    done
    windows_leg 5 windows-mingw "bücher.de" "https://bücher.de/"
    # Qt 6 follows UTS #46, which keeps the sharp s.
    windows_leg 6 windows-mingw-qt6 "faß.de" "http://faß.de/"

    say "one Windows client, either DLL: urlinfo.exe of the Qt 5 build with the Qt 6 DLL set"
    tests/package/compare-qt-majors.sh --windows build/windows-mingw/install/bin/urlinfo.exe \
        build/windows-mingw/install/bin build/windows-mingw-qt6/install/bin \
        tests/data/qt-majors-inputs.txt tests/data/qt-major-differences.txt
}

run_release_twice() {
    say "release, built twice and compared (tools/build-twice.sh)"
    tools/build-twice.sh tools/release.sh dist
    say "release check: the archives as users would use them"
    tests/package/check-release.sh dist
}

# The Debian packages, built twice and compared; then lintian, the ABI, and the packages
# installed, used and purged.
run_deb_twice() {
    say "Debian packages, built twice and compared (tools/build-twice.sh)"
    tools/build-twice.sh tools/deb.sh dist/deb
    say "Debian packages: lintian, ABI, install, clients, urlinfo, purge"
    tests/package/check-deb.sh dist/deb
}

# One stage of ./build.sh test.
run_stage() {
    case "$1" in
        quick)
            # Every check must run here: a missing tool fails the configure instead of skipping.
            run_quick -DTESKURL_REQUIRE_ALL_CHECKS=ON
            ;;
        docs)
            say "API documentation (Doxygen warnings are errors)"
            cmake --build --preset dev --target docs
            ;;
        format)
            say "formatting (clang-format)"
            check_format
            ;;
        valgrind)
            say "tests: valgrind"
            run_ctest valgrind
            ;;
        size-limit)
            say "tests: size-limit (gigabytes of input, one test at a time)"
            run_ctest size-limit
            ;;
        asan)
            configure_and_build asan
            say "tests: asan (AddressSanitizer, UndefinedBehaviorSanitizer, leak detection)"
            run_ctest asan
            ;;
        tsan)
            configure_and_build tsan -- --target teskurl_thread_tests
            say "tests: tsan (ThreadSanitizer, thread test)"
            run_ctest tsan
            ;;
        static)
            configure_and_build static
            say "tests: static library"
            run_ctest static
            ;;
        qt6)
            configure_and_build qt6 -DTESKURL_REQUIRE_ALL_CHECKS=ON
            say "tests: qt6 (the library on Qt 6)"
            run_ctest qt6
            say "one client, either library: urlinfo of the Qt 5 build on the Qt 6 library"
            tests/package/compare-qt-majors.sh build/dev/examples/urlinfo build/dev build/qt6 \
                tests/data/qt-majors-inputs.txt tests/data/qt-major-differences.txt
            ;;
        firefox)
            install_packages "${firefox_packages[@]}"
            # Configured again, now that Firefox is there: without it the check was left out.
            configure_and_build dev -DTESKURL_REQUIRE_ALL_CHECKS=ON -DTESKURL_REQUIRE_FIREFOX=ON \
                -- --target display_firefox_hosts
            configure_and_build qt6 -DTESKURL_REQUIRE_ALL_CHECKS=ON -DTESKURL_REQUIRE_FIREFOX=ON \
                -- --target display_firefox_hosts
            say "tests: firefox (the display policy against Firefox's, on Qt 5 and on Qt 6)"
            # Both majors' counts, even where the first fails.
            local status=0
            run_ctest firefox || status=$?
            run_ctest qt6-firefox || status=$?
            return "$status"
            ;;
        qt6-asan)
            configure_and_build qt6-asan
            say "tests: qt6-asan"
            run_ctest qt6-asan
            ;;
        windows) run_windows ;;
        release) run_release_twice ;;
        deb) run_deb_twice ;;
        fuzz)
            say "fuzzing: ${TESKURL_FUZZ_SECONDS:-60} s per target"
            fuzz/run.sh "${TESKURL_FUZZ_SECONDS:-60}"
            say "fuzzing on Qt 6: ${TESKURL_FUZZ_QT6_SECONDS:-20} s per target"
            fuzz/run.sh "${TESKURL_FUZZ_QT6_SECONDS:-20}" qt6-fuzz
            ;;
        *)
            echo "build.sh: no stage $1 in run_stage" >&2
            return 70
            ;;
    esac
}

# run_test [STAGE...]: quick and the stages named (all of them by default), in test_stages'
# order. The test list holds every other list (@release @deb above), and CI installs it in
# fresh roots, where a package missing from it fails the stage that needs it.
run_test() {
    local stage wanted=() times=()
    for stage in "$@"; do
        known_stage "$stage" || {
            echo "build.sh: no test stage '$stage'; the stages: ${test_stages[*]}" >&2
            return 2
        }
    done
    for stage in "${test_stages[@]}"; do
        if [ $# -eq 0 ] || [ "$stage" = quick ] || [[ " $* " == *" $stage "* ]]; then
            wanted+=("$stage")
        fi
    done
    install_packages "${test_packages[@]}"
    local started
    for stage in "${wanted[@]}"; do
        started=$SECONDS
        run_stage "$stage"
        times+=("$stage $((SECONDS - started)) s")
    done

    say "all tests and checks passed: ${wanted[*]}"
    echo "ctest: ${tests_passed} passed, 0 failed"
    printf 'stage times:'
    printf ' %s,' "${times[@]}"
    echo
}

# The tracked C++ sources must be as clang-format writes them; no file to check is a failure
# (outside a clone, or with a wrong pattern, there would be nothing to pass).
check_format() {
    local listed files=() unformatted=()
    local file
    listed=$(git ls-files '*.cpp' '*.h') || {
        echo "check_format: git ls-files failed (not a git clone?)" >&2
        return 1
    }
    [ -z "$listed" ] || mapfile -t files <<<"$listed"
    if [ ${#files[@]} -eq 0 ]; then
        echo "check_format: no tracked C++ file to check" >&2
        return 1
    fi
    for file in "${files[@]}"; do
        clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
    done
    if [ ${#unformatted[@]} -gt 0 ]; then
        echo "not formatted with clang-format: ${unformatted[*]}" >&2
        return 1
    fi
    echo "all ${#files[@]} tracked C++ files are formatted"
}

# The list a deps or packages command names (default: test); an unknown name is an error.
chosen_list() {
    known_list "$1" || {
        echo "build.sh: no package list '$1'; the lists: ${package_lists[*]}" >&2
        exit 2
    }
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
    example) run_example "$@" ;;
    test) run_test "$@" ;;
    stages) printf '%s\n' "${test_stages[@]}" ;;
    quick)
        install_packages "${quick_packages[@]}"
        run_quick -DTESKURL_REQUIRE_ALL_CHECKS=OFF
        ;;
    windows)
        install_packages "${windows_packages[@]}"
        run_windows
        ;;
    release)
        install_packages "${release_packages[@]}"
        tools/release.sh "${1:-dist}"
        tests/package/check-release.sh "${1:-dist}"
        ;;
    deb)
        install_packages "${deb_packages[@]}"
        tools/deb.sh "${1:-dist/deb}"
        ;;
    bench)
        install_packages "${bench_packages[@]}"
        bench/run.sh
        ;;
    packages | deps)
        [ $# -le 1 ] || {
            echo "build.sh: $command takes one list name at most" >&2
            exit 2
        }
        chosen_list "${1:-test}"
        declare -n chosen="${1:-test}_packages"
        if [ "$command" = packages ]; then
            printf '%s\n' "${chosen[@]}"
        else
            install_packages "${chosen[@]}"
        fi
        ;;
    *)
        usage >&2
        exit 2
        ;;
esac
