#!/usr/bin/env bash
# Builds TeskUrl's release into dist/ (or the folder given): a Linux and a Windows archive per
# Qt major, a debug archive for each, the Qt source each Windows archive corresponds to,
# an SPDX SBOM and SHA256SUMS. The same commit gives the same bytes wherever and whenever it is
# built: the commit time is SOURCE_DATE_EPOCH, build paths are mapped out of the binaries, and
# the archives have sorted members with fixed times, owners and modes.
#
#   tools/release.sh [DIST]
#
# Needs the Windows Qt builds of tools/qt-mingw.sh (run here when missing) and the packages of
# `./build.sh deps release`.
set -euo pipefail
# A replacement text holding & stays as it is (bash 5.2 would put the matched text there).
shopt -u patsub_replacement 2>/dev/null || true

cd "$(dirname "$0")/.."
source_dir=$(pwd -P)
dist=${1:-dist}
mkdir -p "$dist"
dist=$(cd "$dist" && pwd -P)

# shellcheck source=tools/lib.sh
. tools/lib.sh
version=$(project_version)
require_true_version
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
commit=$(git rev-parse HEAD)
# The archives must not say "built from commit X" of bytes that X does not hold.
require_clean_tree || commit="$commit, with uncommitted changes"
export SOURCE_DATE_EPOCH
# Nothing of the caller's time zone, locale or umask reaches a file.
export TZ=UTC LC_ALL=C.UTF-8
umask 022

triplet=x86_64-w64-mingw32
stage=$source_dir/build/release-stage
# Only an earlier release's files are replaced; a folder holding anything else is refused, since
# SHA256SUMS covers every file in it (tools/deb.sh's default folder dist/deb may stand beside them).
rm -f "$dist"/TeskUrl-*.tar.gz "$dist"/TeskUrl-*.zip "$dist"/TeskUrl-*.tar \
    "$dist"/TeskUrl-*.spdx.json "$dist"/TeskUrl-*.buildinfo.txt "$dist/SHA256SUMS"
if [ -n "$(find "$dist" -mindepth 1 -maxdepth 1 ! \( -type d -name deb \))" ]; then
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
    cmake --build --preset "$preset" -j "${TESKURL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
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

# The archive's own README in place of the repository's, whose commands and links are for a
# clone: tools/archive/README-PLATFORM.md with its @FIELDS@ filled in (FIELD=VALUE arguments).
write_readme() {
    local template=$1 tree=$2
    shift 2
    local text field
    text=$(<"tools/archive/README-$template.md")
    for field in "VERSION=$version" "VERSION_MAJOR_MINOR=${version%.*}" "NAME=$(basename "$tree")" \
        "$@"; do
        text=${text//@${field%%=*}@/${field#*=}}
    done
    if grep -q '@[A-Z_]*@' <<<"$text"; then
        echo "release.sh: README-$template.md has a field left: $(grep -o '@[A-Z_]*@' <<<"$text")" >&2
        exit 1
    fi
    rm -f "$tree/share/doc/TeskUrl/README.md"
    printf '%s\n' "$text" >"$tree/README.md"
}

# The highest version of each prefix (GLIBC_, GLIBCXX_, CXXABI_, Qt_) that the binaries need.
needed_version() {
    local prefix=$1
    shift
    objdump -T "$@" | grep -o "(${prefix}_[0-9.]*)" | tr -d '()' | sort -uV | tail -n 1
}

# The Debian releases the README names, with what each provides and its Qt Core package for
# each major (Debian 13 renamed them in its 64-bit time_t transition): release glibc GLIBCXX
# Qt-5-package Qt-6-package.
debian_releases=("12 2.36 3.4.30 libqt5core5a libqt6core6"
    "13 2.41 3.4.33 libqt5core5t64 libqt6core6t64")
# The Qt Core package this machine has, the one the archive was built and tested with.
installed_qt_package() {
    dpkg-query -S "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/libQt$1Core.so.$1" |
        cut -d: -f1
}
# The install command of each Debian release that meets the glibc and libstdc++ versions the
# binaries need.
install_commands() {
    local major=$1 glibc=${2#GLIBC_} glibcxx=${3#GLIBCXX_} entry commands=()
    local release has_glibc has_glibcxx qt5 qt6
    for entry in "${debian_releases[@]}"; do
        read -r release has_glibc has_glibcxx qt5 qt6 <<<"$entry"
        printf '%s\n%s\n' "$glibc" "$has_glibc" | sort -C -V || continue
        printf '%s\n%s\n' "$glibcxx" "$has_glibcxx" | sort -C -V || continue
        [ "$major" = 5 ] && package=$qt5 || package=$qt6
        commands+=("Debian $release: \`sudo apt-get install $package\`")
    done
    [ ${#commands[@]} -gt 0 ] || {
        echo "release.sh: no Debian release the README names has glibc $glibc and GLIBCXX" \
            "$glibcxx" >&2
        exit 1
    }
    local IFS=';'
    echo "On ${commands[*]}." | sed 's/;/; on /g'
}
upstream_version() { dpkg-query -W -f='${source:Upstream-Version}' "$1" | sed 's/+.*//'; }
built_on="$(. /etc/os-release && echo "Debian $VERSION_ID") (glibc $(upstream_version libc6), GCC \
$(gcc -dumpversion)'s libstdc++, Qt $(upstream_version "$(installed_qt_package 5)") and \
$(upstream_version "$(installed_qt_package 6)"))"

# --- Linux, one archive per Qt major --------------------------------------------------------
linux_archives=()
for major in 5 6; do
    if [ "$major" = 5 ]; then
        preset=dist-linux suffix="" qt_min=5.15
        distributions="By their package versions, Ubuntu 22.04 (glibc 2.35, Qt 5.15.3) and 24.04
meet them too, though a Qt older than 5.15.7 reads out of bounds on an empty IPv6 literal
(\`http://[]\`); Debian 11 does not (glibc 2.31)."
    else
        preset=dist-linux-qt6 suffix=-qt6 qt_min=6.4
        distributions="By their package versions, Ubuntu 24.04 (glibc 2.39, Qt 6.4.2) meets them
too; Ubuntu 22.04 (Qt 6.2) and Debian 11 (glibc 2.31) do not."
    fi
    qt_package=$(installed_qt_package "$major")
    linux_name=TeskUrl-$version-linux-x86_64$suffix
    build_and_install "$preset" "linux$major/$linux_name"
    linux_tree=$stage/linux$major/$linux_name
    linux_debug=$stage/linux$major-debug/$linux_name
    binaries=("$linux_tree/lib/libTeskUrl.so.$version" "$linux_tree/bin/urlinfo")
    install_qt=$(install_commands "$major" "$(needed_version GLIBC "${binaries[@]}")" \
        "$(needed_version GLIBCXX "${binaries[@]}")")
    write_readme linux "$linux_tree" "QT_MAJOR=$major" "QT_PACKAGE=$qt_package" \
        "QT_MIN=$qt_min" "QT_SYMBOLS=$(needed_version Qt "${binaries[@]}")" \
        "GLIBC=$(needed_version GLIBC "${binaries[@]}")" \
        "GLIBCXX=$(needed_version GLIBCXX "${binaries[@]}")" \
        "CXXABI=$(needed_version CXXABI "${binaries[@]}")" "DISTRIBUTIONS=$distributions" \
        "BUILT_ON=$built_on" "INSTALL_QT=$install_qt"
    split_debug "" "$linux_tree" "$linux_debug" "lib/libTeskUrl.so.$version" bin/urlinfo
    tar_gz "$stage/linux$major" "$linux_name" "$dist/$linux_name.tar.gz"
    tar_gz "$stage/linux$major-debug" "$linux_name" "$dist/$linux_name-debug.tar.gz"
    linux_archives+=("$major:$linux_name.tar.gz:$linux_name-debug.tar.gz:$qt_package:$qt_min")
done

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
    write_readme windows "$stage/windows$major/$name" "QT_MAJOR=$major" \
        "QT_VERSION=$(sed -n 's/^Qt version: //p' "$qt_prefix/teskurl-qt-source.txt")"
    # The MinGW runtime DLLs come with their debug sections (three quarters of the archive's
    # bytes): stripped as Qt's DLL is, their debug data goes into the debug archive.
    split_debug "$triplet-" "$stage/windows$major/$name" "$stage/windows$major-debug/$name" \
        bin/TeskUrl.dll bin/urlinfo.exe bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll \
        bin/libwinpthread-1.dll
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
    "${linux_archives[@]/#/--linux=}" \
    --gcc "$(package_field gcc-mingw-w64-x86-64-posix-runtime '${Version}')" \
    --gcc-source "$(package_field gcc-mingw-w64-x86-64-posix-runtime '${source:Package} ${source:Version}')" \
    --winpthreads "$(package_field mingw-w64-x86-64-dev '${Version}')" \
    --winpthreads-source "$(package_field mingw-w64-x86-64-dev '${source:Package} ${source:Version}')" \
    "${windows_archives[@]/#/--windows=}" >"$dist/TeskUrl-$version.spdx.json"
# What made the bytes: the same commit with the same package versions gives the same files.
{
    echo "TeskUrl $version, commit $commit, SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH"
    echo "Built on: $(. /etc/os-release && echo "$PRETTY_NAME") $(dpkg --print-architecture)"
    for major in 5 6; do
        echo "Qt $major for Windows: $(basename "$(tools/qt-mingw.sh "$major" --prefix)")"
    done
    echo "Debian packages:"
    dpkg-query -W -f='  ${Package} ${Version}\n' cmake ninja-build g++ gcc binutils libc6-dev \
        "libstdc++-$(gcc -dumpversion)-dev" qtbase5-dev "$(installed_qt_package 5)" qt6-base-dev \
        "$(installed_qt_package 6)" qt6-base-dev-tools \
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime binutils-mingw-w64-x86-64 \
        mingw-w64-x86-64-dev nlohmann-json3-dev zip tar gzip python3 dpkg-dev 2>&1
} >"$dist/TeskUrl-$version.buildinfo.txt"
(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort |
    xargs sha256sum >SHA256SUMS)
cat "$dist/SHA256SUMS"
