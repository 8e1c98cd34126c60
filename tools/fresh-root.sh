#!/usr/bin/env bash
# Runs a command as a newcomer would: in a fresh minimal Debian root (debootstrap
# --variant=minbase) that holds nothing from this machine but a clone of the committed
# repository (HEAD). CI runs its commands through this script, so that a developer runs
# exactly what CI runs.
#   tools/fresh-root.sh SUITE COMMAND...      e.g. tools/fresh-root.sh trixie ./build.sh test
# The command runs as root in the clone (/root/teskurl inside the root), with a clean
# environment except TESKURL_* variables. Needs root, debootstrap and git.
#
# Shared between runs, keyed by suite: the downloaded .deb files (debootstrap's and apt's;
# they spare the downloads only, every package is still installed by the command) and the
# Windows Qt builds of tools/qt-mingw.sh (not Wine's prefix: each root makes its own). They
# live under ${TESKURL_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/teskurl/fresh-root}/SUITE;
# TESKURL_ROOT_CACHE=none shares nothing. The root goes under ${TMPDIR:-/var/tmp} and is
# deleted afterwards, whatever happens; TESKURL_KEEP_ROOT=1 keeps it (unmounted) to look into.
set -euo pipefail
# All of it is read before it runs, so that editing this file meanwhile cannot change a run.
{

if [ $# -lt 2 ]; then
    sed -n '2,15s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
suite=$1
shift

log() { printf '== fresh-root: %s (at %d s)\n' "$*" "$SECONDS" >&2; }
fail() {
    echo "fresh-root: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "debootstrap, mount and chroot need root"
command -v debootstrap >/dev/null || fail "debootstrap is not installed"
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse HEAD)
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
    echo "fresh-root: warning: uncommitted changes are not in the root, only $commit is" >&2
fi

# The archive's address comes from this machine's own apt sources: the first entry of type deb
# that carries the host's own suite (its security suite for the security archive). Both the
# one-line format and deb822 files are read.
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$host_suite" ] || fail "/etc/os-release names no VERSION_CODENAME"
source_uri() {
    local wanted=$1
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        case "$file" in
            *.sources)
                awk -v want="$wanted" '
                    function flush() {
                        if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " want " ") && uri != "")
                            { print uri; found = 1; exit }
                        types = ""; suites = ""; uri = ""
                    }
                    /^[ \t]*$/ { flush(); next }
                    /^[ \t]*#/ { next }
                    tolower($1) == "types:" { $1 = ""; types = $0 }
                    tolower($1) == "suites:" { $1 = ""; suites = $0 }
                    tolower($1) == "uris:" { uri = $2 }
                    END { if (!found) flush() }
                ' "$file"
                ;;
            *)
                # deb [options] URI SUITE COMPONENT...
                sed -E -n 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+).*/\2 \3/p' \
                    "$file" | awk -v want="$wanted" '$2 == want { print $1; exit }'
                ;;
        esac
    done | head -n 1
}
mirror=$(source_uri "$host_suite")
[ -n "$mirror" ] || fail "no apt source of this machine carries suite $host_suite"
security_mirror=$(source_uri "$host_suite-security")
updates_mirror=$(source_uri "$host_suite-updates")

cache=${TESKURL_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/teskurl/fresh-root}
work=$(mktemp -d "${TMPDIR:-/var/tmp}/teskurl-root.XXXXXX")
# As /proc/mounts and /proc/PID/root give it, symbolic links resolved.
work=$(cd "$work" && pwd -P)
root=$work/root

# Every mount below the root, deepest first.
mounts_below() {
    awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/mounts |
        sort -r
}
processes_in_root() {
    local link
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
        link=${link#/proc/}
        echo "${link%/root}"
    done
}
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    local mount pid
    # What the command left running in the root (wineserver, gpg-agent) would keep its mounts
    # busy: end those processes, and only those, by their id.
    for pid in $(processes_in_root); do
        kill "$pid" 2>/dev/null || true
    done
    sleep 1
    for pid in $(processes_in_root); do
        kill -9 "$pid" 2>/dev/null || true
    done
    # A mount can be busy for a moment after the command ends (a process still exiting).
    for _ in 1 2 3 4 5; do
        while IFS= read -r mount; do
            umount "$mount" 2>/dev/null || true
        done < <(mounts_below)
        [ -z "$(mounts_below)" ] && break
        sleep 2
    done
    if [ -n "$(mounts_below)" ]; then
        echo "fresh-root: still mounted, so $work is left in place:" >&2
        mounts_below >&2
        exit 1
    fi
    if [ "${TESKURL_KEEP_ROOT:-0}" = 1 ]; then
        echo "fresh-root: the root is kept in $root" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

debootstrap_options=(--variant=minbase)
case "$mirror$security_mirror" in
    *https:*) debootstrap_options+=(--include=ca-certificates) ;;
esac
if [ "$cache" != none ]; then
    mkdir -p "$cache/$suite/debootstrap" "$cache/$suite/apt-archives/partial" "$cache/$suite/qt"
    debootstrap_options+=(--cache-dir="$(cd "$cache/$suite/debootstrap" && pwd)")
fi

log "debootstrap ${debootstrap_options[*]} $suite"
started=$SECONDS
debootstrap "${debootstrap_options[@]}" "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -n 30 "$work/debootstrap.log" >&2
    fail "debootstrap failed (whole log: $work/debootstrap.log)"
}
log "debootstrap done in $((SECONDS - started)) s"

# The same archives as this machine uses, for the root's own suite.
rm -f "$root/etc/apt/sources.list"
{
    printf 'Types: deb\nURIs: %s\nSuites: %s' "$mirror" "$suite"
    [ -n "$updates_mirror" ] && printf ' %s-updates' "$suite"
    printf '\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    if [ -n "$security_mirror" ]; then
        printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\n' "$security_mirror" "$suite"
        printf 'Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    fi
} >"$root/etc/apt/sources.list.d/debian.sources"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The committed tree with its history and tags (as a clone has them: the ABI check builds an
# older commit), and nothing else of this machine's checkout.
log "git clone of $commit"
git init -q "$root/root/teskurl"
git -C "$root/root/teskurl" fetch -q --tags "$repo" "$commit"
git -C "$root/root/teskurl" checkout -q --detach "$commit"

mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount --bind /sys "$root/sys"
if [ "$cache" != none ]; then
    mount --bind "$cache/$suite/apt-archives" "$root/var/cache/apt/archives"
    mkdir -p "$root/root/.cache/teskurl"
    mount --bind "$cache/$suite/qt" "$root/root/.cache/teskurl"
fi

# Wine's prefix would otherwise live in the shared cache folder: each root makes its own.
environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    TERM="${TERM:-dumb}" TESKURL_WINEPREFIX=/root/.local/share/teskurl-wine)
while IFS= read -r variable; do
    environment+=("$variable")
done < <(env | grep '^TESKURL_' | grep -v -E '^TESKURL_(ROOT_CACHE|KEEP_ROOT)=' || true)

log "running in $suite: $*"
started=$SECONDS
status=0
chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/sh -c 'cd /root/teskurl && exec "$@"' \
    sh "$@" || status=$?
log "command ended with status $status after $((SECONDS - started)) s"
exit "$status"
exit
}
