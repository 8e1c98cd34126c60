#!/usr/bin/env bash
# Checks a release folder as its users would use it: the checksums and the SBOM
# (check-sbom.py); each Linux archive serving an outside CMake and pkg-config client from
# wherever it is extracted, and the client commands of its own README as written; each Windows
# archive's urlinfo.exe running from its own bin/ under Wine, no binary there with debug
# sections, notices that credit everything Qt's DLL holds, and its README's commands; and the
# debug archives resolving tesk::format::url::Url::percentEncode for binaries without debug data.
#
#   tests/package/check-release.sh DIST
set -euo pipefail
dist=$(cd "$1" && pwd -P)
source_dir=$(cd "$(dirname "$0")/../.." && pwd -P)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check-release.sh: $*" >&2
    exit 1
}

(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
sbom=$(ls "$dist"/TeskUrl-*.spdx.json)
version=$(basename "$sbom" .spdx.json)
version=${version#TeskUrl-}
python3 "$source_dir/tests/package/check-sbom.py" "$dist" "$sbom" || fail "the SBOM is not right"

# Runs every ```sh block of an archive's README, as written, from FOLDER (which holds the
# extracted archive and the client's app.cpp), each in a shell of its own that stops at the
# first failing command.
run_readme_commands() {
    local readme=$1 folder=$2 blocks=0
    local block
    while IFS= read -r -d '' block; do
        blocks=$((blocks + 1))
        (cd "$folder" && bash -euo pipefail -c "$block") >"$work/readme-block.log" 2>&1 || {
            cat "$work/readme-block.log" >&2
            fail "$readme: this block failed as written:
$block"
        }
    done < <(awk '/^```sh$/ {inside = 1; text = ""; next}
                  /^```$/ && inside {inside = 0; printf "%s%c", text, 0; next}
                  inside {text = text $0 "\n"}' "$readme")
    [ "$blocks" -gt 0 ] || fail "$readme has no command to check"
    echo "$readme: $blocks blocks of commands ran as written"
}

# Every header of the source tree's include/ is in the archive's include/.
has_every_header() {
    local header
    while IFS= read -r header; do
        [ -f "$1/include/$header" ] || fail "$2: no include/$header"
    done < <(cd "$source_dir/include" && find . -type f -name '*.h' | sed 's|^\./||')
}

# Whole outputs are read before they are searched: grep -q would end a pipe early.
has_no_debug_data() { ! grep -q '\.debug_' <<<"$("$1" -h "$2")"; }

# --- Linux, each Qt major: extracted into a folder of its own, used from there --------------
check_linux() {
    local major=$1 linux=$2
    local folder=$work/$linux-client
    mkdir "$folder"
    tar -xzf "$dist/$linux.tar.gz" -C "$folder"
    tar -xzf "$dist/$linux-debug.tar.gz" -C "$folder"
    local prefix=$folder/$linux
    has_every_header "$prefix" "$linux"
    cmake -S "$source_dir/tests/installation" -B "$work/$linux-consumer" -G Ninja \
        -DCMAKE_PREFIX_PATH="$prefix" -DTESKURL_EXPECTED_QT_MAJOR="$major" >/dev/null
    cmake --build "$work/$linux-consumer" >/dev/null
    "$work/$linux-consumer/consumer" >/dev/null || fail "$linux: the find_package client failed"
    "$source_dir/tests/installation/pkg-config-consumer.sh" "$prefix" lib c++ \
        "$work/$linux-pkg-config-consumer" "$major" >/dev/null ||
        fail "$linux: the pkg-config client failed"
    "$prefix/bin/urlinfo" --version | grep -qx "urlinfo $version" || fail "urlinfo --version"
    [ -f "$prefix/share/man/man1/urlinfo.1" ] || fail "$linux: no manual page for urlinfo"
    # The archive's own README: its client commands, as written, build programs that start.
    [ -f "$prefix/README.md" ] && [ ! -e "$prefix/share/doc/TeskUrl/README.md" ] ||
        fail "$linux: not its own README at the top"
    cp "$source_dir/tests/installation/consumer.cpp" "$folder/app.cpp"
    cat >"$folder/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(App LANGUAGES CXX)
add_executable(app app.cpp)
$(sed -n '/^```cmake$/,/^```$/p' "$prefix/README.md" | sed '1d;$d')
CMAKE
    run_readme_commands "$prefix/README.md" "$folder"
    # The repository README's pkg-config commands, with the archive for its /opt/teskurl.
    sed -n '/^With pkg-config, from a prefix/,/^```$/p' "$source_dir/README.md" |
        sed -n '/^```sh$/,/^```$/p' | sed "s|/opt/teskurl|$prefix|g" >"$work/$linux-readme.md"
    run_readme_commands "$work/$linux-readme.md" "$folder"
    local library=$prefix/lib/libTeskUrl.so.$version
    has_no_debug_data objdump "$library" || fail "$library is not stripped"
    build_id() { readelf -n "$1" | sed -n 's/.*Build ID: //p'; }
    [ "$(build_id "$library")" = "$(build_id "$library.debug")" ] || fail "build IDs differ"
    local functions
    functions=$(gdb -batch -ex 'info functions percentEncode' "$library" 2>/dev/null)
    grep -q '^File ./src/Url.cpp:' <<<"$functions" || fail "gdb cannot resolve percentEncode"
    echo "$linux: find_package, pkg-config and the README's clients, stripped binaries, gdb reads the debug files"
}
check_linux 5 "TeskUrl-$version-linux-x86_64"
check_linux 6 "TeskUrl-$version-linux-x86_64-qt6"

# --- Windows: each archive's bin/ alone -----------------------------------------------------
check_windows() {
    local major=$1 name=$2 url=$3 host=$4
    local folder=$work/$name-client
    mkdir "$folder"
    unzip -q "$dist/$name.zip" -d "$folder"
    unzip -q "$dist/$name-debug.zip" -d "$folder"
    local tree=$folder/$name
    local bin=$tree/bin
    has_every_header "$tree" "$name"
    "$source_dir/tests/package/check-urlinfo-exe.sh" "$bin" "$url" "$host" >/dev/null ||
        fail "$name: urlinfo.exe from bin/ alone"
    # No binary of bin/ carries debug sections: the GCC runtime DLLs are stripped as Qt's is.
    local binary
    for binary in "$bin"/*.dll "$bin"/*.exe; do
        has_no_debug_data x86_64-w64-mingw32-objdump "$binary" ||
            fail "$name: $(basename "$binary") carries debug sections"
    done
    grep -q 'TeskUrl.dll.debu' <<<"$(x86_64-w64-mingw32-objdump -s -j .gnu_debuglink \
        "$bin/TeskUrl.dll")" || fail "$name: TeskUrl.dll does not name its debug file"
    x86_64-w64-mingw32-objdump --dwarf=info "$bin/TeskUrl.dll.debug" >"$work/$name.dwarf"
    grep -q 'DW_AT_name *: percentEncode$' "$work/$name.dwarf" ||
        fail "$name: no percentEncode in the debug file"
    [ -f "$bin/libstdc++-6.dll.debug" ] || fail "$name: the debug archive lacks libstdc++'s"

    # The notices name every library compiled into Qt's DLL, with its license text, and give
    # a command for Qt's source that runs as written.
    local docs=$tree/share/doc/TeskUrl notices=$tree/share/doc/TeskUrl/THIRD-PARTY-NOTICES.md
    [ -s "$notices" ] || fail "$name: no third-party notices"
    local qt_prefix
    qt_prefix=$("$source_dir/tools/qt-mingw.sh" "$major" --prefix)
    python3 "$source_dir/tests/package/check-sbom.py" --notices \
        "$qt_prefix/teskurl-qt-attributions.json" "$notices" "$docs/licenses/qt" ||
        fail "$name: the notices do not credit what Qt's DLL holds"
    grep -Eq 'apt-get source [a-z0-9.+-]+=[0-9][A-Za-z0-9.+~:-]*`' "$notices" ||
        fail "$name: the notices give no apt-get source command that ends at its version"
    grep -q 'written offer' "$notices" || fail "$name: the notices do not say what to pass on"
    ! grep -q '^;' "$notices" || fail "$name: a CMake list's ';' stands in the notices"

    # The archive's own README, and its client commands as written (cross-compiled here).
    [ -f "$tree/README.md" ] && [ ! -e "$docs/README.md" ] || fail "$name: not its own README"
    grep -q 'MinGW-w64 GCC clients only' "$tree/README.md" || fail "$name: README names no clients"
    cp "$source_dir/tests/installation/consumer.cpp" "$folder/app.cpp"
    run_readme_commands "$tree/README.md" "$folder"
    "$source_dir/tools/wine-run.sh" "$folder/app.exe" >/dev/null ||
        fail "$name: the README's client does not run"
    echo "$name: urlinfo.exe from bin/ alone, stripped binaries, debug files, notices, README"
}
check_windows 5 "TeskUrl-$version-windows-x86_64" "https://bücher.de/" "bücher.de"
check_windows 6 "TeskUrl-$version-windows-x86_64-qt6" "http://faß.de/" "faß.de"
