#!/usr/bin/env bash
# Builds the Debian packages twice: into DIST (default dist/deb), and into a temporary folder
# with another umask and time zone (tools/deb.sh builds each from its own copy of the tracked
# files, at its own path). The .deb files must be the same bytes; where they are not,
# diffoscope shows how they differ.
#   tools/deb-twice.sh [DIST]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dist=${1:-dist/deb}

echo "== Debian packages, first build: $dist"
tools/deb.sh "$dist"
other=$(mktemp -d "${TMPDIR:-/tmp}/teskurl-deb-again-XXXXXX")
echo "== Debian packages, second build: $other (umask 027, another time zone)"
(umask 027 && TZ=Pacific/Chatham tools/deb.sh "$other" >/dev/null)
for deb in "$dist"/*.deb; do
    cmp -s "$deb" "$other/$(basename "$deb")" || {
        echo "the two builds of $(basename "$deb") differ:" >&2
        diffoscope --text - "$deb" "$other/$(basename "$deb")" >&2 || true
        exit 1
    }
done
echo "both builds gave the same $(find "$dist" -name '*.deb' | wc -l) .deb files"
rm -rf "$other"
