#!/usr/bin/env bash
# Cross-builds Qt Core for x86_64-w64-mingw32 from Debian's own source package, the same version
# as the machine's Linux Qt of that major, and prints the install prefix on standard output.
#
#   tools/qt-mingw.sh 5|6            build unless the cache already holds it, print the prefix
#   tools/qt-mingw.sh 5|6 --prefix   only print where the prefix is (or would be)
#
# Only what TeskUrl, its tests and CMake's Qt package need is built: QtCore and its CMake
# package (Qt 5 also qtmain and its own host moc, rcc and qmake; Qt 6 uses the Linux host tools
# of qt6-base-dev-tools). The result is cached per machine under
# ${XDG_CACHE_HOME:-$HOME/.cache}/teskurl/, keyed on the Qt version, on this recipe and on the
# cross toolchain's package versions, so a new Qt, a changed recipe or an upgraded toolchain
# builds afresh. Builds of one major take turns (a lock), and each goes into a staging folder
# that is renamed into place once complete, so a prefix is never half written.
# The DLL comes out byte-identical wherever it is built: the build folder is mapped away, the
# PE header gets no time stamp, and resources take the source package's date. Next to the DLL,
# the prefix holds teskurl-qt-source.txt (the source package and the configure options, which
# release archives quote), source/ (the source package's files as fetched), and
# teskurl-qt-attributions.json with licenses/ (the third-party code compiled into the DLL, as
# Qt's own attribution files describe it). Needs root (or
# sudo) only to add a deb-src entry.
set -Eeuo pipefail

triplet=x86_64-w64-mingw32
script_dir=$(cd "$(dirname "$0")" && pwd)
major=${1:-}
case "$major" in
    5) source_package=qtbase-opensource-src binary_package=qtbase5-dev ;;
    6) source_package=qt6-base binary_package=qt6-base-dev ;;
    *)
        echo "usage: tools/qt-mingw.sh 5|6 [--prefix]" >&2
        exit 2
        ;;
esac
log() { printf 'qt-mingw.sh: %s\n' "$*" >&2; }
# Every failure ends with a line that says so: callers keep only standard output (the prefix),
# and a command that fails under set -e would otherwise end the script without a word.
trap 'status=$?; log "failed (status $status, line $LINENO: $BASH_COMMAND); no Qt $major prefix"; exit $status' ERR
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# apt-get source needs a deb-src entry. Make one from the machine's own deb entries, so no
# archive address is written anywhere but in the system's apt configuration.
ensure_deb_src() {
    if apt-get source --print-uris "$source_package" >/dev/null 2>&1; then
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
        case "$file" in *teskurl-deb-src*) continue ;; esac
        if grep -q '^deb ' "$file"; then
            sed -n 's/^deb /deb-src /p' "$file" |
                "${sudo[@]}" tee -a "$sources_dir/teskurl-deb-src.list" >/dev/null
            added=1
        fi
    done
    [ "$added" -eq 1 ] || {
        log "no apt source to derive a deb-src entry from"
        exit 1
    }
    log "added deb-src entries derived from the machine's apt sources"
    "${sudo[@]}" apt-get update -qq
}

# Fetches and unpacks the source package into $work/src, with Debian's patches applied.
fetch_source() {
    if ! apt-get source --print-uris "$source_package=$qt_version" >/dev/null 2>&1; then
        log "Debian's archive no longer holds $source_package $qt_version, the version of the"
        log "installed $binary_package. Upgrade it (apt-get update; apt-get install"
        log "--only-upgrade $binary_package) so that the two match, then run this again."
        exit 1
    fi
    log "fetching $source_package $qt_version"
    (cd "$work" && apt-get source --download-only -qq "$source_package=$qt_version" \
        >"$work/fetch.log" 2>&1) || {
        tail -n 20 "$work/fetch.log" >&2
        log "apt-get source $source_package=$qt_version failed"
        exit 1
    }
    quietly unpack dpkg-source --no-check -x "$work/${source_package}_"*.dsc "$work/src"
}

# Compiler wrappers with the -posix thread model (GCC's win32 model has no std::thread, which
# TeskUrl's tests need, and Qt and TeskUrl must share one libstdc++ DLL). They map the build
# folder to /qt-build in __FILE__ and debug data, and keep the link time out of the PE header.
# -MD leaves a list of the files each object was compiled from, from which
# tools/qt-attributions.py tells which of Qt's third-party code went into the DLL.
make_toolchain() {
    mkdir -p "$work/toolchain"
    local tool
    for tool in gcc g++; do
        cat >"$work/toolchain/$triplet-$tool" <<WRAPPER
#!/bin/sh
exec $(command -v "$triplet-$tool-posix") -ffile-prefix-map=$work=/qt-build \
    -Wl,--no-insert-timestamp -MD "\$@"
WRAPPER
        chmod +x "$work/toolchain/$triplet-$tool"
    done
    for tool in ar windres strip objcopy nm ranlib; do
        ln -s "$(command -v "$triplet-$tool")" "$work/toolchain/$triplet-$tool"
    done
}

# Runs a build step with its output in a log, shown only when the step fails.
quietly() {
    local name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 || {
        tail -n 40 "$work/$name.log" >&2
        log "$name failed (the whole log: $work/$name.log, kept with TESKURL_QT_BUILD_DIR)"
        exit 1
    }
}

# Qt 5: qmake-based.
# -xplatform/-device-option: target mingw-w64, the host tools (qmake, moc, rcc) stay Linux ones.
# -shared -release: Qt5Core.dll without debug libraries, stripped, as a client machine has it.
# -no-gui -no-widgets -no-dbus -no-opengl: QtCore is all TeskUrl uses; this skips the GUI stack.
# -no-icu: Windows Qt uses the system's code pages and its own IDNA tables, not ICU.
# -qt-zlib -qt-pcre -qt-doubleconversion: bundled copies, since no Windows build of them exists.
# -no-pch: precompiled headers cost more than they save for one module.
# -nomake examples/tests: only the libraries and tools; make targets below limit it further.
qt5_configure_options=(-opensource -confirm-license -release -shared -xplatform win32-g++
    -no-gui -no-widgets -no-dbus -no-opengl -no-icu -no-openssl -no-sql-sqlite -no-sql-odbc
    -qt-zlib -qt-pcre -qt-doubleconversion -no-pch -nomake examples -nomake tests)
build_qt5() {
    mkdir -p "$work/build"
    cd "$work/build"
    log "configuring"
    quietly configure "$work/src/configure" -prefix "$prefix" "${qt5_configure_options[@]}" \
        -device-option "CROSS_COMPILE=$work/toolchain/$triplet-"
    log "building QtCore, qtmain, moc and rcc on $jobs cores"
    # Makefiles for src/ and below come from qmake, run through the top-level Makefile.
    quietly make make sub-src-qmake_all
    quietly make make -C src sub-corelib sub-winmain sub-rcc
    log "installing into $staged"
    quietly install make -C src sub-corelib-install_subtargets sub-winmain-install_subtargets \
        sub-moc-install_subtargets sub-rcc-install_subtargets INSTALL_ROOT="$staging"
    quietly install make sub-qmake-qmake-aux-pro-install_subtargets install_mkspecs install_syncqt \
        INSTALL_ROOT="$staging"
    "$work/toolchain/$triplet-strip" --strip-unneeded "$staged/bin/Qt5Core.dll"
    for required in bin/Qt5Core.dll lib/libQt5Core.a lib/libqtmain.a bin/moc bin/qmake \
        lib/cmake/Qt5Core/Qt5CoreConfig.cmake lib/cmake/Qt5/Qt5Config.cmake; do
        [ -e "$staged/$required" ] || {
            log "the build did not produce $required"
            exit 1
        }
    done
    configure_options=("${qt5_configure_options[@]}")
}

# Qt 6: CMake-based, with the Linux Qt 6 as the host Qt for moc and rcc (Debian keeps its CMake
# files in the multiarch folder, hence QT_HOST_PATH_CMAKE_DIR).
# -no-feature-network/-sql/-xml/-testlib/-concurrent: modules TeskUrl does not use.
# The other options as for Qt 5.
qt6_configure_options=(-release -shared -xplatform win32-g++ -qt-host-path /usr
    -no-gui -no-widgets -no-dbus -no-opengl -no-feature-network -no-feature-sql -no-feature-xml
    -no-feature-testlib -no-feature-concurrent -no-icu -no-openssl -qt-zlib -qt-pcre
    -qt-doubleconversion -nomake examples -nomake tests)
build_qt6() {
    cat >"$work/toolchain/mingw.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $work/toolchain/$triplet-gcc)
set(CMAKE_CXX_COMPILER $work/toolchain/$triplet-g++)
set(CMAKE_RC_COMPILER $work/toolchain/$triplet-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triplet)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
    mkdir -p "$work/build"
    cd "$work/build"
    log "configuring"
    quietly configure "$work/src/configure" -prefix "$prefix" "${qt6_configure_options[@]}" \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain/mingw.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    log "building QtCore on $jobs cores"
    quietly build cmake --build . --parallel "$jobs"
    log "installing into $staged"
    quietly install env DESTDIR="$staging" cmake --install . --strip
    for required in bin/Qt6Core.dll lib/libQt6Core.a lib/cmake/Qt6Core/Qt6CoreConfig.cmake \
        lib/cmake/Qt6/Qt6Config.cmake; do
        [ -e "$staged/$required" ] || {
            log "the build did not produce $required"
            exit 1
        }
    done
    configure_options=("${qt6_configure_options[@]}")
}

qt_version=$(dpkg-query -W -f='${Version}' "$binary_package" 2>/dev/null || true)
if [ -z "$qt_version" ]; then
    log "$binary_package is not installed; the Windows Qt $major follows its version"
    exit 1
fi
# The recipe is what builds this major: the functions without their comments, the options, the
# attribution reader, the versions of the cross toolchain (compilers, binutils, headers and
# runtime) and of the host tools that Qt 6's build runs, so that a toolchain upgrade builds
# afresh instead of keeping a stale Qt. The release (from /etc/os-release) names the prefix
# too, so that a cache shared by Debian 12 and 13 keeps their builds apart at a glance.
toolchain_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev)
[ "$major" = 5 ] || toolchain_packages+=(qt6-base-dev-tools cmake ninja-build)
for package in "${toolchain_packages[@]}"; do
    dpkg-query -W -f='${Version}' "$package" >/dev/null 2>&1 || {
        log "$package is not installed; it builds the Windows Qt $major"
        exit 1
    }
done
release=$(. /etc/os-release && echo "${ID:-unknown}${VERSION_ID:+-$VERSION_ID}")
recipe=$({
    echo "$release"
    declare -f ensure_deb_src fetch_source make_toolchain quietly "build_qt$major"
    eval "printf '%s\n' \"\${qt${major}_configure_options[@]}\""
    cat "$script_dir/qt-attributions.py"
    dpkg-query -W -f='${Package} ${Version}\n' "${toolchain_packages[@]}"
} | sha256sum | cut -c1-12)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/teskurl
prefix=$cache_root/qt-${qt_version//[^A-Za-z0-9.+-]/_}-$release-$triplet-$recipe
stamp=$prefix/.complete

if [ "${2:-}" = "--prefix" ] || [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

# One build of a major at a time on a machine: a second waits, then finds the first one's
# result. The build goes into a staging folder and is renamed into place once complete, so a
# prefix is never half written.
mkdir -p "$cache_root"
exec 9>"$cache_root/qt-$major.lock"
flock 9
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

ensure_deb_src
jobs=${TESKURL_JOBS:-$(nproc 2>/dev/null || echo 2)}
# Qt 5's configure builds qmake with make: let it use every core too.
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
work=$(cd "$work" && pwd -P)

fetch_source
# Resources (Qt's MIME database) carry a time: the source package's own date, not today's.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$work/src/debian/changelog" -STimestamp)
export SOURCE_DATE_EPOCH
make_toolchain
staging=$work/staging
staged=$staging$prefix
configure_options=()
"build_qt$major"

log "third-party code in Qt${major}Core.dll, from Qt's attribution files:"
python3 "$script_dir/qt-attributions.py" "$work/src" "$work/build" "$staged" >&2 || {
    log "reading Qt's attribution files failed: the build is not cached"
    exit 1
}
[ -s "$staged/teskurl-qt-attributions.json" ] || {
    log "qt-attributions.py wrote no $staged/teskurl-qt-attributions.json"
    exit 1
}

# The corresponding source, as fetched: release archives ship it beside Qt's DLL.
mkdir -p "$staged/source"
cp "$work/${source_package}_"* "$staged/source/"
cat >"$staged/teskurl-qt-source.txt" <<INFO
Qt version: $(sed -n 's/^\([0-9.]*\).*/\1/p' <<<"$qt_version")
Debian source package: $source_package $qt_version
Fetched with: apt-get source $source_package=$qt_version (Debian's patches applied)
Built for: $triplet, with g++-mingw-w64-x86-64-posix $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
Configure options: ${configure_options[*]}
INFO
echo "$qt_version" >"$staged/.complete"
# Copied beside the prefix first (the work folder may be on another file system), then renamed.
rm -rf "$prefix" "$prefix.partial"
mv "$staged" "$prefix.partial"
mv "$prefix.partial" "$prefix"
log "done"
echo "$prefix"
