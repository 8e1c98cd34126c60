#!/usr/bin/env bash
# Runs urlinfo.exe from BIN under Wine with nothing on the DLL path but BIN itself, as on a
# user's machine, and fails unless it prints HOST as the host of URL.
#   tests/package/check-urlinfo-exe.sh BIN URL HOST
set -euo pipefail
bin=$1 url=$2 host=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
output=$(env -u WINEPATH "$root/tools/wine-run.sh" "$bin/urlinfo.exe" "$url")
printf '%s\n' "$output"
# urlinfo writes \n alone; a program in text mode would end its lines with \r\n.
printf '%s\n' "$output" | tr -d '\r' | grep -qx "host:   $host" || {
    echo "urlinfo.exe in $bin did not print the host $host for $url" >&2
    exit 1
}
