# shellcheck shell=bash
# What the release tools share (tools/release.sh, tools/deb.sh, tools/build-twice.sh,
# tests/package/check-deb.sh): source this file. Each function speaks of the repository that
# holds it, wherever the caller stands.
teskurl_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)

# Prints the version in CMakeLists.txt's project().
project_version() {
    local version
    version=$(sed -n 's/^  VERSION \([0-9][0-9.]*\)$/\1/p' "$teskurl_root/CMakeLists.txt")
    if [ -z "$version" ]; then
        echo "$(basename "$0"): no VERSION in CMakeLists.txt's project()" >&2
        return 1
    fi
    printf '%s\n' "$version"
}

# Exits when the version in project() has a released section in CHANGELOG.md while "Unreleased"
# lists changes: files named with that version would not hold its bytes. The first change after
# a release raises the version (HACKING.md, "Versions and releases").
require_true_version() {
    local version changelog=$teskurl_root/CHANGELOG.md
    version=$(project_version) || exit 1
    grep -q "^## ${version//./\\.} " "$changelog" || return 0
    if sed -n '/^## Unreleased/,/^## [0-9]/p' "$changelog" | grep -q '^- '; then
        echo "$(basename "$0"): CHANGELOG.md has released $version, and its \"Unreleased\"" >&2
        echo "section lists changes since: raise the version in project() and debian/changelog" >&2
        exit 1
    fi
}

# Returns 0 when no tracked file has uncommitted changes. Otherwise exits, since the build would
# name a commit that does not hold its bytes, unless TESKURL_ALLOW_UNCOMMITTED=1 asks for the
# changes to be built: then it returns 1, for the caller to say so where the build records it.
require_clean_tree() {
    [ -n "$(git -C "$teskurl_root" status --porcelain --untracked-files=no)" ] || return 0
    if [ "${TESKURL_ALLOW_UNCOMMITTED:-}" != 1 ]; then
        echo "$(basename "$0"): the work tree has uncommitted changes; commit them first (or" >&2
        echo "set TESKURL_ALLOW_UNCOMMITTED=1 to build from them)" >&2
        exit 1
    fi
    echo "$(basename "$0"): building from uncommitted changes" >&2
    return 1
}
