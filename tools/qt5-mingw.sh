#!/usr/bin/env bash
# Cross-builds Qt 5 Core for x86_64-w64-mingw32 from Debian's own qtbase source package, the same
# version as the machine's Linux Qt, and prints the install prefix on standard output.
#
#   tools/qt5-mingw.sh            build unless the cache already holds this version, print prefix
#   tools/qt5-mingw.sh --prefix   only print where the prefix for this version is (or would be)
#
# Only what TeskUrl, its tests and CMake's Qt package need is built: QtCore, the host tools moc,
# rcc and qmake, qtmain and lib/cmake/Qt5*. The result is cached per machine under
# ${XDG_CACHE_HOME:-$HOME/.cache}/teskurl/, keyed on the Qt version and on this script's commands,
# so a new Qt or a changed recipe builds afresh. A build that did not finish leaves no stamp and
# is redone. Needs root (or sudo) only to add a deb-src entry and install packages.
set -euo pipefail

script_dir=$(cd "$(dirname "$0")" && pwd)
triplet=x86_64-w64-mingw32

qt_version=$(dpkg-query -W -f='${Version}' qtbase5-dev 2>/dev/null || true)
if [ -z "$qt_version" ]; then
    echo "qt5-mingw.sh: qtbase5-dev is not installed; the Windows Qt follows its version" >&2
    exit 1
fi
# The recipe is the script without its comments, so that a reworded comment keeps the cache.
recipe=$(grep -v '^[[:space:]]*#' "$0" | sha256sum | cut -c1-12)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/teskurl
prefix=$cache_root/qt-${qt_version//[^A-Za-z0-9.+-]/_}-$triplet-$recipe
stamp=$prefix/.complete

if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

log() { printf 'qt5-mingw.sh: %s\n' "$*" >&2; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# apt-get source needs a deb-src entry. Make one from the machine's own deb entries, so no
# archive address is written anywhere but in the system's apt configuration.
ensure_deb_src() {
    if apt-get source --print-uris qtbase-opensource-src >/dev/null 2>&1; then
        return 0
    fi
    local sources_dir=/etc/apt/sources.list.d added=0 file
    for file in "$sources_dir"/*.sources; do
        [ -e "$file" ] || continue
        case "$file" in *teskurl-deb-src*) continue ;; esac
        if grep -q '^Types:.*\bdeb\b' "$file"; then
            sed -e 's/^Types:.*/Types: deb-src/' "$file" |
                "${sudo[@]}" tee -a "$sources_dir/teskurl-deb-src.sources" >/dev/null
            added=1
        fi
    done
    for file in /etc/apt/sources.list "$sources_dir"/*.list; do
        [ -e "$file" ] || continue
        if grep -q '^deb ' "$file"; then
            sed -n 's/^deb /deb-src /p' "$file" |
                "${sudo[@]}" tee -a "$sources_dir/teskurl-deb-src.list" >/dev/null
            added=1
        fi
    done
    [ "$added" -eq 1 ] || { log "no apt source to derive a deb-src entry from"; exit 1; }
    log "added deb-src entries derived from the machine's apt sources"
    "${sudo[@]}" apt-get update -qq
}

ensure_deb_src
jobs=$(nproc 2>/dev/null || echo 2)
# configure builds qmake with make: let it use every core too.
export MAKEFLAGS=-j$jobs
# TESKURL_QT_BUILD_DIR keeps the sources and build tree for a look after a failure.
if [ -n "${TESKURL_QT_BUILD_DIR:-}" ]; then
    work=$TESKURL_QT_BUILD_DIR
    rm -rf "$work"
    mkdir -p "$work"
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/teskurl-qt-XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi

log "fetching qtbase-opensource-src $qt_version"
(cd "$work" && apt-get source --download-only -qq "qtbase-opensource-src=$qt_version" >/dev/null 2>&1) || {
    log "apt-get source qtbase-opensource-src=$qt_version failed"
    exit 1
}
dpkg-source --no-check -x "$work"/qtbase-opensource-src_*.dsc "$work/src" >/dev/null

# Qt's win32-g++ mkspec (its platform definition) takes one prefix for all its tools. Point it
# at the -posix compilers: GCC's win32 thread model has no std::thread, which TeskUrl's tests
# need, and Qt and TeskUrl must use the same libstdc++ DLL.
mkdir -p "$work/toolchain"
for tool in gcc g++; do
    ln -s "$(command -v "$triplet-$tool-posix")" "$work/toolchain/$triplet-$tool"
done
for tool in ar windres strip objcopy nm ranlib; do
    ln -s "$(command -v "$triplet-$tool")" "$work/toolchain/$triplet-$tool"
done

rm -rf "$prefix"
mkdir -p "$work/build"
cd "$work/build"
log "configuring (output in $work/build/config.log on failure)"
# -xplatform/-device-option: target mingw-w64, the host tools (qmake, moc, rcc) stay Linux ones.
# -shared -release: Qt5Core.dll without debug libraries, as a client machine would have it.
# -no-gui -no-widgets -no-dbus -no-opengl: QtCore is all TeskUrl uses; this skips the GUI stack.
# -no-icu: Windows Qt uses the system's code pages and its own IDNA tables, not ICU.
# -qt-zlib -qt-pcre -qt-doubleconversion: bundled copies, since no Windows build of them exists.
# -no-pch: precompiled headers cost more than they save for one module.
# -nomake examples/tests: only the libraries and tools; make targets below limit it further.
"$work/src/configure" \
    -prefix "$prefix" \
    -opensource -confirm-license \
    -release -shared \
    -xplatform win32-g++ \
    -device-option "CROSS_COMPILE=$work/toolchain/$triplet-" \
    -no-gui -no-widgets -no-dbus -no-opengl \
    -no-icu -no-openssl -no-sql-sqlite -no-sql-odbc \
    -qt-zlib -qt-pcre -qt-doubleconversion \
    -no-pch \
    -nomake examples -nomake tests \
    >"$work/configure.log" 2>&1 || {
    tail -n 40 "$work/configure.log" >&2
    exit 1
}

log "building QtCore, qtmain, moc and rcc on $jobs cores"
{
    # Makefiles for src/ and below come from qmake, run through the top-level Makefile.
    make sub-src-qmake_all && make -C src sub-corelib sub-winmain sub-rcc
} >"$work/make.log" 2>&1 || {
    tail -n 40 "$work/make.log" >&2
    exit 1
}
log "installing into $prefix"
{
    make -C src sub-corelib-install_subtargets sub-winmain-install_subtargets \
        sub-moc-install_subtargets sub-rcc-install_subtargets &&
        make sub-qmake-qmake-aux-pro-install_subtargets install_mkspecs install_syncqt
} >"$work/install.log" 2>&1 || {
    tail -n 40 "$work/install.log" >&2
    exit 1
}
for required in bin/Qt5Core.dll lib/libQt5Core.a lib/libqtmain.a bin/moc bin/qmake \
    lib/cmake/Qt5Core/Qt5CoreConfig.cmake lib/cmake/Qt5/Qt5Config.cmake; do
    [ -e "$prefix/$required" ] || { log "the build did not produce $required"; exit 1; }
done
echo "$qt_version" >"$stamp"
log "done"
echo "$prefix"
