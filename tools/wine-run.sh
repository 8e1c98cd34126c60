#!/usr/bin/env bash
# Runs a Windows program under Wine as CTest's cross-compiling emulator: headless, quiet, with
# UTF-8 locale, in a Wine prefix of its own that is made once and then reused.
#
#   tools/wine-run.sh [--path DIR]... [--] PROGRAM.exe [ARGS...]
#
# Each --path DIR is put on WINEPATH, where Windows looks for DLLs after the program's own
# folder. The prefix is TESKURL_WINEPREFIX, or ${XDG_CACHE_HOME:-$HOME/.cache}/teskurl/wine.
set -euo pipefail

dll_dirs=()
while [ $# -gt 0 ]; do
    case "$1" in
        --path) dll_dirs+=("Z:$(cd "$2" && pwd)"); shift 2 ;;  # Wine maps / to drive Z:
        --) shift; break ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: wine-run.sh [--path DIR]... [--] PROGRAM [ARGS...]" >&2; exit 2; }

export WINEPREFIX=${TESKURL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/teskurl/wine}
export WINEDEBUG=-all
# No Mono or Gecko installers, which would want a network and a display. No Wayland driver
# either: Wine 10's looks for a session and, without one, writes an error on every program's
# standard error ("XDG_RUNTIME_DIR is invalid or not set").
export WINEDLLOVERRIDES="mscoree,mshtml=;winewayland.drv=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEARCH=win64
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

if [ ${#dll_dirs[@]} -gt 0 ]; then
    joined=$(IFS=';'; echo "${dll_dirs[*]}")
    export WINEPATH="$joined${WINEPATH:+;$WINEPATH}"
fi

# Tests run in parallel: the first one makes the prefix while the others wait for it.
if [ ! -f "$WINEPREFIX/.teskurl-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.teskurl-ready" ]; then
        wineboot --init >/dev/null 2>&1
        wineserver --wait
        touch "$WINEPREFIX/.teskurl-ready"
    fi
    flock -u 9
    exec 9>&-
fi

exec wine "$@"
