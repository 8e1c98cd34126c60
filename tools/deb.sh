#!/usr/bin/env bash
# Builds the Debian packages (debian/) with dpkg-buildpackage from a copy of the committed files,
# so that nothing is written beside the repository, and moves the .deb files, .buildinfo and
# .changes into DIST (default dist/deb). Like tools/release.sh it refuses uncommitted changes
# (TESKURL_ALLOW_UNCOMMITTED=1 builds them).
#   tools/deb.sh [DIST]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dist=$(mkdir -p "${1:-dist/deb}" && cd "${1:-dist/deb}" && pwd)

# shellcheck source=tools/lib.sh
. tools/lib.sh
version=$(project_version)
require_true_version
require_clean_tree || true
package_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
if [ "$package_version" != "$version" ]; then
    echo "deb.sh: debian/changelog is at $package_version, the project at $version" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/teskurl-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/teskurl-$version"
git ls-files -z | tar --null -T - -cf - | tar -x -C "$work/teskurl-$version"
(
    cd "$work/teskurl-$version"
    # Binary packages only, unsigned; SOURCE_DATE_EPOCH comes from debian/changelog.
    dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1 || {
        tail -n 80 "$work/build.log" >&2
        exit 1
    }
)
rm -f "$dist"/*teskurl*.deb "$dist"/teskurl_*.buildinfo "$dist"/teskurl_*.changes
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$dist/"
ls "$dist"
