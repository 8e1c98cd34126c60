#!/usr/bin/env bash
# Builds the release twice: into DIST here, and from a copy of the tracked files in another
# folder with another umask, time zone and locale (the Qt cache is shared). Both must give the
# same bytes; where they do not, diffoscope shows each differing file.
#   tools/release-twice.sh [DIST]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dist=${1:-dist}

echo "== release, first build: $dist"
tools/release.sh "$dist"
other=$(mktemp -d "${TMPDIR:-/tmp}/teskurl-release-XXXXXX")
git ls-files -z | tar --null -T - -cf - | tar -x -C "$other"
echo "== release, second build: $other (umask 027, another time zone and locale)"
(
    cd "$other"
    umask 027
    TZ=Pacific/Chatham LC_ALL=C SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct) \
        TESKURL_COMMIT=$(git -C "$root" rev-parse HEAD) tools/release.sh dist >/dev/null
)
if ! cmp -s "$dist/SHA256SUMS" "$other/dist/SHA256SUMS"; then
    echo "the two release builds differ:" >&2
    diff "$dist/SHA256SUMS" "$other/dist/SHA256SUMS" >&2 || true
    for file in $(diff <(cd "$dist" && sha256sum *) <(cd "$other/dist" && sha256sum *) |
        sed -n 's/^< [0-9a-f]*  //p'); do
        diffoscope --text - "$dist/$file" "$other/dist/$file" >&2 || true
    done
    exit 1
fi
rm -rf "$other"
echo "both builds gave the same $(wc -l <"$dist/SHA256SUMS") files"
