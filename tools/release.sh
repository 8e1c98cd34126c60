#!/usr/bin/env bash
# Builds TeskUrl's release into dist/ (or the folder given): the Linux archive, a Windows archive
# per Qt major, a debug archive for each, the Qt source each Windows archive corresponds to,
# an SPDX SBOM and SHA256SUMS. The same commit gives the same bytes wherever and whenever it is
# built: the commit time is SOURCE_DATE_EPOCH, build paths are mapped out of the binaries, and
# the archives have sorted members with fixed times, owners and modes.
#
#   tools/release.sh [DIST]
#
# Needs the Windows Qt builds of tools/qt-mingw.sh (run here when missing) and the packages of
# `./build.sh deps release`.
set -euo pipefail

cd "$(dirname "$0")/.."
source_dir=$(pwd -P)
dist=${1:-dist}
mkdir -p "$dist"
dist=$(cd "$dist" && pwd -P)

version=$(sed -n 's/^  VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt)
[ -n "$version" ] || {
    echo "release.sh: no VERSION in CMakeLists.txt's project()" >&2
    exit 1
}
# A tree without git history (a copy) passes both in.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
commit=${TESKURL_COMMIT:-$(git rev-parse HEAD)}
export SOURCE_DATE_EPOCH
# Nothing of the caller's time zone, locale or umask reaches a file.
export TZ=UTC LC_ALL=C.UTF-8
umask 022

triplet=x86_64-w64-mingw32
stage=$source_dir/build/release-stage
# Only an earlier release's files are replaced; a folder holding anything else is refused, since
# SHA256SUMS covers every file in it.
rm -f "$dist"/TeskUrl-*.tar.gz "$dist"/TeskUrl-*.zip "$dist"/TeskUrl-*.tar \
    "$dist"/TeskUrl-*.spdx.json "$dist/SHA256SUMS"
if [ -n "$(ls -A "$dist")" ]; then
    echo "release.sh: $dist holds files other than a release's; give an empty folder" >&2
    exit 1
fi
rm -rf "$stage"
mkdir -p "$stage"
say() { printf '\n== %s\n' "$*"; }

# Configures a preset afresh, builds it and installs it into $stage/NAME.
build_and_install() {
    local preset=$1 name=$2
    say "release build: $preset"
    cmake --preset "$preset" --fresh >"$stage/$preset.configure.log" 2>&1 || {
        cat "$stage/$preset.configure.log" >&2
        exit 1
    }
    cmake --build --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)"
    cmake --install "build/$preset" --prefix "$stage/$name" >/dev/null
}

# Moves each binary's debug information into NAME.debug in the debug tree, strips the binary and
# makes it name its debug file (and, on ELF, the build ID stays the same in both).
split_debug() {
    local tools_prefix=$1 tree=$2 debug_tree=$3
    shift 3
    local binary
    for binary in "$@"; do
        mkdir -p "$debug_tree/$(dirname "$binary")"
        "${tools_prefix}objcopy" --only-keep-debug "$tree/$binary" "$debug_tree/$binary.debug"
        "${tools_prefix}strip" --strip-unneeded "$tree/$binary"
        # The link names the file alone; objcopy reads it for its checksum.
        (cd "$debug_tree/$(dirname "$binary")" &&
            "${tools_prefix}objcopy" --add-gnu-debuglink="$(basename "$binary").debug" \
                "$tree/$binary")
    done
}

# Fixed times and modes for everything under a folder.
normalise() {
    chmod -R u=rwX,go=rX "$1"
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

tar_gz() {
    local folder=$1 top=$2 out=$3
    normalise "$folder/$top"
    tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
        --format=gnu -C "$folder" -cf - "$top" | gzip -n -9 >"$out"
}

# zip -X leaves out the extra fields (Unix owners, extended times); names are sorted, and DOS
# times are written in UTC.
zip_folder() {
    local folder=$1 top=$2 out=$3
    normalise "$folder/$top"
    (cd "$folder" && find "$top" -type f | LC_ALL=C sort | zip -X -D -q -9 "$out" -@)
}

# --- Linux ---------------------------------------------------------------------------------
linux_name=TeskUrl-$version-linux-x86_64
build_and_install dist-linux "linux/$linux_name"
linux_tree=$stage/linux/$linux_name
linux_debug=$stage/linux-debug/$linux_name
split_debug "" "$linux_tree" "$linux_debug" "lib/libTeskUrl.so.$version" bin/urlinfo
tar_gz "$stage/linux" "$linux_name" "$dist/$linux_name.tar.gz"
tar_gz "$stage/linux-debug" "$linux_name" "$dist/$linux_name-debug.tar.gz"

# --- Windows, one archive per Qt major ------------------------------------------------------
windows_archives=()
for major in 5 6; do
    qt_prefix=$(tools/qt-mingw.sh "$major")
    if [ "$major" = 5 ]; then
        preset=dist-windows suffix=""
    else
        preset=dist-windows-qt6 suffix=-qt6
    fi
    name=TeskUrl-$version-windows-x86_64$suffix
    build_and_install "$preset" "windows$major/$name"
    split_debug "$triplet-" "$stage/windows$major/$name" "$stage/windows$major-debug/$name" \
        bin/TeskUrl.dll bin/urlinfo.exe
    zip_folder "$stage/windows$major" "$name" "$dist/$name.zip"
    zip_folder "$stage/windows$major-debug" "$name" "$dist/$name-debug.zip"
    # The corresponding source of Qt's DLL, the files of Debian's source package as fetched.
    source_name=TeskUrl-$version-qt$major-source
    mkdir -p "$stage/source$major/$source_name"
    cp "$qt_prefix"/source/* "$qt_prefix/teskurl-qt-source.txt" "$stage/source$major/$source_name/"
    normalise "$stage/source$major/$source_name"
    tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
        --format=gnu -C "$stage/source$major" -cf "$dist/$source_name.tar" "$source_name"
    windows_archives+=("$major:$name.zip:$name-debug.zip:$source_name.tar:$qt_prefix")
done

# --- SBOM and checksums ---------------------------------------------------------------------
say "SBOM and checksums"
package_field() { dpkg-query -W -f="$2" "$1"; }
python3 tools/release-sbom.py \
    --version "$version" --commit "$commit" --epoch "$SOURCE_DATE_EPOCH" --dist "$dist" \
    --linux "$linux_name.tar.gz" "$linux_name-debug.tar.gz" \
    --gcc "$(package_field gcc-mingw-w64-x86-64-posix-runtime '${Version}')" \
    --gcc-source "$(package_field gcc-mingw-w64-x86-64-posix-runtime '${source:Package} ${source:Version}')" \
    --winpthreads "$(package_field mingw-w64-x86-64-dev '${Version}')" \
    --winpthreads-source "$(package_field mingw-w64-x86-64-dev '${source:Package} ${source:Version}')" \
    "${windows_archives[@]/#/--windows=}" >"$dist/TeskUrl-$version.spdx.json"
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort |
    xargs sha256sum >SHA256SUMS)
cat "$dist/SHA256SUMS"
