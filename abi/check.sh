#!/usr/bin/env bash
# Compares a libTeskUrl.so with the same library built from the reference commit in
# abi/reference (the release whose interface it must keep), built here by the same compiler and
# read by the same libabigail. Both builds then differ only in their source, so abidiff reports
# changes of the interface, never of the toolchain that wrote a stored baseline.
#
# Usage: abi/check.sh [--debug-info-dir DIR] WORK_DIR LIBRARY [CMAKE_ARGUMENT...]
#   WORK_DIR        where the reference source and build go (kept, so a second run only checks)
#   LIBRARY         the libTeskUrl.so to check
#   --debug-info-dir  where LIBRARY's separate debug data is (a -dbgsym package's usr/lib/debug)
#   CMAKE_ARGUMENT  given to the reference's configure: the compiler, the Qt major, the flags
# Needs git, the reference commit in the clone's history, CMake, a compiler and abidiff
# (ABIDIFF and CMAKE name other ones).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

debug_info=()
if [ "${1:-}" = "--debug-info-dir" ]; then
    debug_info=(--debug-info-dir2 "$2")
    shift 2
fi
[ $# -ge 2 ] || {
    echo "usage: abi/check.sh [--debug-info-dir DIR] WORK_DIR LIBRARY [CMAKE_ARGUMENT...]" >&2
    exit 2
}
work=$1 library=$2
shift 2
fail() {
    echo "abi/check.sh: $*" >&2
    exit 1
}

# abi/reference: one line, "COMMIT VERSION", after comment lines.
read -r commit version < <(grep -v '^#' "$root/abi/reference")
[[ "$commit" =~ ^[0-9a-f]{40}$ ]] || fail "abi/reference names no commit"
git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
    fail "$root is not a git clone: the reference is built from its history"
git -C "$root" cat-file -e "$commit^{commit}" 2>/dev/null ||
    fail "the ABI reference, commit $commit (TeskUrl $version), is not in this clone;" \
        "a shallow clone lacks it: run git fetch --unshallow"

# The reference source, taken from git once per commit.
source=$work/source
if [ "$(cat "$work/commit" 2>/dev/null)" != "$commit" ]; then
    rm -rf "$work"
    mkdir -p "$source"
    git -C "$root" archive "$commit" | tar -x -C "$source"
    echo "$commit" >"$work/commit"
fi

# Only the library, with the caller's compiler and options; Debug for the debug information
# abidiff reads, unless an argument sets the build type.
log=$work/build.log
if ! { "${CMAKE:-cmake}" -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=Debug -DTESKURL_BUILD_TESTS=OFF \
    -DTESKURL_BUILD_EXAMPLES=OFF -DTESKURL_BUILD_BENCHMARKS=OFF -DTESKURL_INSTALL=OFF \
    -DTESKURL_BUILD_SHARED=ON "$@" && "${CMAKE:-cmake}" --build "$work/build" --target TeskUrl; } \
    >"$log" 2>&1; then
    cat "$log" >&2
    fail "building the reference library (TeskUrl $version) failed"
fi
reference=$(find "$work/build" -maxdepth 1 -name 'libTeskUrl.so.*.*' -type f | head -n 1)
[ -n "$reference" ] || fail "the reference build made no libTeskUrl.so.*"

echo "$(basename "$library") against TeskUrl $version (commit ${commit:0:12}), both built by" \
    "$("$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$work/build/CMakeCache.txt")" --version | head -n 1)"
# abidiff: 0 when nothing changed; any other status is a change or an error.
if ! "${ABIDIFF:-abidiff}" --headers-dir1 "$source/include" --headers-dir2 "$root/include" "${debug_info[@]}" \
    "$reference" "$library"; then
    fail "the exported interface differs from TeskUrl $version's (a deliberate change: see" \
        "HACKING.md, 'Changing the exported interface')"
fi
echo "abidiff: no change"
