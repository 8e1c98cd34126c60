#!/usr/bin/env bash
# Checks the Debian packages that tools/deb.sh wrote into DIST, as a Debian user meets them:
# lintian without an error or a warning; the packaged library's interface against the reference
# release's (abi/check.sh); then, as root, the packages installed with apt-get, a client built
# against them with CMake and with pkg-config and run with nothing set, urlinfo run from PATH,
# and the packages purged again, leaving none of their files behind.
#   tests/package/check-deb.sh DIST
set -euo pipefail
dist=$(cd "${1:?usage: check-deb.sh DIST}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tools/lib.sh
. "$root/tools/lib.sh"
version=$(project_version)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
packages=(libteskurl1 libteskurl-dev teskurl-tools)
work=$(mktemp -d "${TMPDIR:-/tmp}/teskurl-check-deb-XXXXXX")
fail() {
    echo "check-deb.sh: $*" >&2
    exit 1
}
installed_here=no
cleanup() {
    if [ "$installed_here" = yes ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

debs=()
for package in "${packages[@]}" libteskurl1-dbgsym teskurl-tools-dbgsym; do
    deb="$dist/${package}_${version}_${arch}.deb"
    [ -f "$deb" ] || fail "no $deb"
    debs+=("$deb")
done

echo "== lintian"
# No tag is overridden: the packages are clean of every error and warning lintian knows.
lintian_status=0
lintian_output=$(lintian --fail-on error,warning --pedantic --info "${debs[@]}" 2>&1) ||
    lintian_status=$?
grep -v '^running with root privileges' <<<"$lintian_output" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings"
echo "lintian: no error, no warning"

for deb in "${debs[@]}"; do
    echo "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
done

echo "== the packaged library against the reference release's interface"
dpkg-deb -x "$dist/libteskurl1_${version}_${arch}.deb" "$work/abi"
dpkg-deb -x "$dist/libteskurl1-dbgsym_${version}_${arch}.deb" "$work/abi"
# The reference built as the package is: Debian's compiler flags, no CMake build type's own.
"$root/abi/check.sh" --debug-info-dir "$work/abi/usr/lib/debug" "$work/abi-reference" \
    "$work/abi/usr/lib/$multiarch/libTeskUrl.so.$version" -DCMAKE_BUILD_TYPE=None \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" ||
    fail "the packaged library's interface differs from the reference release's"

[ "$(id -u)" -eq 0 ] || fail "installing the packages needs root"
for package in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
        fail "$package is installed already: purge it first"
    fi
done

echo "== apt-get install ./*.deb"
installed_here=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${debs[@]:0:3}" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    fail "apt-get install failed"
}
for package in "${packages[@]}"; do
    dpkg -L "$package" >>"$work/files.txt"
done

echo "== every header of include/ in /usr/include"
while IFS= read -r header; do
    grep -qx "/usr/include/$header" "$work/files.txt" || fail "no package holds /usr/include/$header"
done < <(cd "$root/include" && find . -type f -name '*.h' | sed 's|^\./||')

echo "== a CMake client: find_package(TeskUrl ${version%.*} CONFIG REQUIRED), no CMAKE_PREFIX_PATH"
mkdir "$work/cmake-client"
cp "$root/tests/installation/consumer.cpp" "$work/cmake-client/"
cat >"$work/cmake-client/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.21)
project(DebClient LANGUAGES CXX)
find_package(TeskUrl ${version%.*} CONFIG REQUIRED)
add_executable(client consumer.cpp)
target_link_libraries(client PRIVATE TeskUrl::TeskUrl)
CMAKE
env -u CMAKE_PREFIX_PATH cmake -S "$work/cmake-client" -B "$work/cmake-client/build" \
    >"$work/cmake.log" 2>&1 || {
    cat "$work/cmake.log"
    fail "the CMake client does not configure"
}
cmake --build "$work/cmake-client/build" >>"$work/cmake.log" 2>&1 || {
    cat "$work/cmake.log"
    fail "the CMake client does not build"
}
env -i PATH=/usr/bin:/bin "$work/cmake-client/build/client" || fail "the CMake client failed"

echo "== a pkg-config client: c++ consumer.cpp \$(pkg-config --cflags --libs teskurl)"
# shellcheck disable=SC2046
c++ -std=c++17 "$root/tests/installation/consumer.cpp" -o "$work/pkg-config-client" \
    $(env -u PKG_CONFIG_PATH pkg-config --cflags --libs teskurl) ||
    fail "the pkg-config client does not build"
env -i PATH=/usr/bin:/bin "$work/pkg-config-client" || fail "the pkg-config client failed"

echo "== urlinfo from PATH"
[ "$(env -i PATH=/usr/bin:/bin sh -c 'command -v urlinfo')" = /usr/bin/urlinfo ] ||
    fail "urlinfo is not on PATH"
output=$(env -i PATH=/usr/bin:/bin urlinfo 'https://Bücher.de/?q=1')
printf '%s\n' "$output"
grep -qx 'host:   bücher.de' <<<"$output" || fail "urlinfo printed no host bücher.de"
man -w urlinfo >/dev/null 2>&1 || [ -f /usr/share/man/man1/urlinfo.1.gz ] ||
    fail "no manual page for urlinfo"

echo "== apt-get purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 ||
    fail "apt-get purge failed"
installed_here=no
left=()
while IFS= read -r path; do
    # Folders the packages share with the system stay; their own go with them.
    case "$path" in
        /. | /usr | /usr/bin | /usr/include | /usr/lib | "/usr/lib/$multiarch" | \
            "/usr/lib/$multiarch/cmake" | "/usr/lib/$multiarch/pkgconfig" | /usr/share | \
            /usr/share/doc | /usr/share/man | /usr/share/man/man1) continue ;;
    esac
    [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done < <(sort -u "$work/files.txt")
[ ${#left[@]} -eq 0 ] || fail "left behind after purge: ${left[*]}"
echo "purged: none of the $(sort -u "$work/files.txt" | wc -l) paths the packages held is left"
