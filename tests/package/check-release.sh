#!/usr/bin/env bash
# Checks a release folder as its users would use it: the checksums and the SBOM, the Linux
# archive serving an outside CMake and pkg-config client from wherever it is extracted, each
# Windows archive's urlinfo.exe running from its own bin/ under Wine, and the debug archives
# resolving tesk::format::url::Url::percentEncode for binaries that carry no debug data.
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
# Every file but the SBOM and the sums is in the SBOM with its SHA-256.
python3 - "$dist" "$sbom" <<'PY' || fail "the SBOM does not describe dist/"
import hashlib, json, os, sys
dist, sbom = sys.argv[1:]
document = json.load(open(sbom))
assert document["spdxVersion"] == "SPDX-2.3"
listed = {p["packageFileName"]: p["checksums"][0]["checksumValue"]
          for p in document["packages"] if "packageFileName" in p}
files = sorted(f for f in os.listdir(dist) if f != "SHA256SUMS" and f != os.path.basename(sbom))
assert sorted(listed) == files, (sorted(listed), files)
for name in files:
    assert hashlib.sha256(open(os.path.join(dist, name), "rb").read()).hexdigest() == listed[name]
names = {p["name"] for p in document["packages"]}
assert "TeskUrl" in names and any(n.startswith("Qt 5 Core") for n in names), names
PY

# Whole outputs are read before they are searched: grep -q would end a pipe early.
has_no_debug_data() { ! grep -q '\.debug_' <<<"$("$1" -h "$2")"; }

# --- Linux: extracted into a folder of its own, used from there ----------------------------
linux=TeskUrl-$version-linux-x86_64
mkdir "$work/linux"
tar -xzf "$dist/$linux.tar.gz" -C "$work/linux"
tar -xzf "$dist/$linux-debug.tar.gz" -C "$work/linux"
prefix=$work/linux/$linux
cmake -S "$source_dir/tests/installation" -B "$work/consumer" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
"$work/consumer/consumer" >/dev/null || fail "the find_package client failed"
"$source_dir/tests/installation/pkg-config-consumer.sh" "$prefix" lib c++ \
    "$work/pkg-config-consumer" 5 >/dev/null || fail "the pkg-config client failed"
"$prefix/bin/urlinfo" --version | grep -qx "urlinfo $version" || fail "urlinfo --version"
library=$prefix/lib/libTeskUrl.so.$version
has_no_debug_data objdump "$library" || fail "$library is not stripped"
build_id() { readelf -n "$1" | sed -n 's/.*Build ID: //p'; }
[ "$(build_id "$library")" = "$(build_id "$library.debug")" ] || fail "build IDs differ"
functions=$(gdb -batch -ex 'info functions percentEncode' "$library" 2>/dev/null)
grep -q '^File ./src/Url.cpp:' <<<"$functions" || fail "gdb cannot resolve percentEncode"
echo "Linux archive: find_package and pkg-config clients, stripped binaries, gdb reads the debug files"

# --- Windows: each archive's bin/ alone -----------------------------------------------------
check_windows() {
    local name=$1 url=$2 host=$3
    mkdir "$work/$name"
    unzip -q "$dist/$name.zip" -d "$work/$name"
    unzip -q "$dist/$name-debug.zip" -d "$work/$name"
    local bin=$work/$name/$name/bin
    "$source_dir/tests/package/check-urlinfo-exe.sh" "$bin" "$url" "$host" >/dev/null ||
        fail "$name: urlinfo.exe from bin/ alone"
    has_no_debug_data x86_64-w64-mingw32-objdump "$bin/TeskUrl.dll" ||
        fail "$name: TeskUrl.dll is not stripped"
    grep -q 'TeskUrl.dll.debu' <<<"$(x86_64-w64-mingw32-objdump -s -j .gnu_debuglink \
        "$bin/TeskUrl.dll")" || fail "$name: TeskUrl.dll does not name its debug file"
    x86_64-w64-mingw32-objdump --dwarf=info "$bin/TeskUrl.dll.debug" >"$work/$name.dwarf"
    grep -q 'DW_AT_name *: percentEncode$' "$work/$name.dwarf" ||
        fail "$name: no percentEncode in the debug file"
    [ -s "$work/$name/$name/share/doc/TeskUrl/THIRD-PARTY-NOTICES.md" ] ||
        fail "$name: no third-party notices"
    echo "$name: urlinfo.exe from bin/ alone, stripped DLL naming its debug file, notices"
}
check_windows "TeskUrl-$version-windows-x86_64" "https://bücher.de/" "bücher.de"
if [ -e "$dist/TeskUrl-$version-windows-x86_64-qt6.zip" ]; then
    check_windows "TeskUrl-$version-windows-x86_64-qt6" "http://faß.de/" "faß.de"
fi
