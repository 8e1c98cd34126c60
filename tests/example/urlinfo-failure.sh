#!/bin/sh
# Runs urlinfo where writing its output or the library fails, and checks that it says so on
# standard error and exits with status 1 instead of reporting success.
# Usage: urlinfo-failure.sh URLINFO CASE
urlinfo=$1
case "$2" in
    full_device) "$urlinfo" http://h/ >/dev/full ;;
    full_device_encode) "$urlinfo" --encode a >/dev/full ;;
    full_device_stdin) echo http://h/ | "$urlinfo" >/dev/full ;;
    closed_output) "$urlinfo" http://h/ >&- ;;
    broken_pipe)
        # The reader is gone before urlinfo writes; its status is the pipeline's first part.
        status_file=$(mktemp)
        { sleep 1; "$urlinfo" http://h/; echo $? >"$status_file"; } | true
        status=$(cat "$status_file")
        rm -f "$status_file"
        exit "$status"
        ;;
    out_of_memory)
        # A 100 MB line in a 400 MB address space: the conversion to UTF-16 cannot allocate.
        ulimit -v 400000
        head -c 100000000 /dev/zero | tr '\000' a | "$urlinfo" >/dev/null
        ;;
    *)
        echo "unknown case $2" >&2
        exit 99
        ;;
esac
