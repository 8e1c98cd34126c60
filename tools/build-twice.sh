#!/usr/bin/env bash
# Runs BUILDER twice and fails unless both runs write the same bytes: `BUILDER DIST` here, then
# in a clone of the repository at another path (with the same uncommitted changes, if any), with
# another umask, time zone and locale; the Qt cache is shared. Files differ: diffoscope shows how.
# Debian's .buildinfo and .changes are not compared, since they record the build's environment.
#   tools/build-twice.sh BUILDER DIST     (BUILDER a path in the repository, run in each copy)
#   e.g. tools/build-twice.sh tools/release.sh dist, tools/build-twice.sh tools/deb.sh dist/deb
set -euo pipefail
usage="usage: build-twice.sh BUILDER DIST"
builder=${1:?$usage}
dist=${2:?$usage}
case "$builder" in
    /* | ../*) echo "$usage: BUILDER is a path in the repository, such as tools/deb.sh" >&2 && exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd -P)
cd "$root"
other=$(mktemp -d "${TMPDIR:-/tmp}/teskurl-twice-XXXXXX")
trap 'rm -rf "$other"' EXIT

echo "== $builder, first build: $dist (umask 022, UTC, C.UTF-8)"
(umask 022 && TZ=UTC LC_ALL=C.UTF-8 "$builder" "$dist")
dist=$(cd "$dist" && pwd -P)

git clone -q --no-checkout "$root" "$other/source"
git -C "$other/source" checkout -q --detach "$(git rev-parse HEAD)"
git ls-files -z | tar --null -T - -cf - | tar -x -C "$other/source"
echo "== $builder, second build: $other/source (umask 027, Pacific/Chatham, C)"
(cd "$other/source" && umask 027 && TZ=Pacific/Chatham LC_ALL=C "$builder" "$other/dist" >/dev/null)

compared() { (cd "$1" && find . -maxdepth 1 -type f ! -name '*.buildinfo' ! -name '*.changes' \
    -printf '%f\n' | LC_ALL=C sort); }
if [ "$(compared "$dist")" != "$(compared "$other/dist")" ]; then
    echo "the two builds wrote different files:" >&2
    diff <(compared "$dist") <(compared "$other/dist") >&2 || true
    exit 1
fi
files=$(compared "$dist")
[ -n "$files" ] || {
    echo "$builder wrote nothing into $dist" >&2
    exit 1
}
differ=0
while IFS= read -r file; do
    cmp -s "$dist/$file" "$other/dist/$file" && continue
    echo "the two builds of $file differ:" >&2
    diffoscope --text - "$dist/$file" "$other/dist/$file" >&2 || true
    differ=1
done <<<"$files"
[ "$differ" -eq 0 ] || exit 1
echo "both builds gave the same $(wc -l <<<"$files") files"
