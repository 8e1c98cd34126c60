# Sourced by bench/compare.sh and bench/cost.sh: the Release build that both measure.
# shellcheck shell=bash
jobs=${TESKURL_JOBS:-$(nproc 2>/dev/null || echo 2)}

# configure_release SOURCE BUILD [CMAKE_ARGS...]: the library alone, without a build RPATH, so
# that one driver runs on either side's library through LD_LIBRARY_PATH.
configure_release() {
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_BUILD_RPATH=ON \
        -DTESKURL_BUILD_TESTS=OFF -DTESKURL_BUILD_EXAMPLES=OFF -DTESKURL_INSTALL=OFF "${@:3}" \
        >"$2.configure.log" 2>&1 || {
        cat "$2.configure.log" >&2
        exit 1
    }
}
