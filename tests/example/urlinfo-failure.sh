#!/bin/sh
# Runs urlinfo where writing its output, reading its input or the library fails, and checks
# that it says so on standard error and exits with status 1 instead of reporting success.
# Usage: urlinfo-failure.sh URLINFO CASE
urlinfo=$1
case "$2" in
    full_device) "$urlinfo" http://h/ >/dev/full ;;
    full_device_encode) "$urlinfo" --encode a >/dev/full ;;
    full_device_stdin) echo http://h/ | "$urlinfo" >/dev/full ;;
    closed_output) "$urlinfo" http://h/ >&- ;;
    directory_input) "$urlinfo" </ ;;
    closed_input) "$urlinfo" <&- ;;
    directory_input_after_a_url)
        # The URL before standard input is described, and nothing after it.
        output=$("$urlinfo" --json http://h/ - http://after/ </)
        status=$?
        [ "$output" = '{"input":"http://h/","valid":true,"scheme":"http","host":"h","url":"http://h/","query":{},"displayHost":"h","displayUrl":"http://h/","handOff":"accepted"}' ] || exit 98
        exit "$status"
        ;;
    endless_input_full_device) yes http://h/ | "$urlinfo" >/dev/full ;;
    endless_input_reader_gone)
        # head ends after one line; urlinfo must then end by itself. Its status is the inner
        # pipeline's, kept in a file.
        status_file=$(mktemp)
        { yes http://h/ | "$urlinfo"; echo $? >"$status_file"; } | head -n 1 >/dev/null
        status=$(cat "$status_file")
        rm -f "$status_file"
        exit "$status"
        ;;
    out_of_memory)
        # A 100 MB line in a 400 MB address space: the conversion to UTF-16 cannot allocate.
        ulimit -v 400000
        head -c 100000000 /dev/zero | tr '\000' a | "$urlinfo" >/dev/null
        ;;
    too_long_line)
        # One line past the library's limit between two good ones: both of those are described.
        limit=238609294
        output=$({
            echo http://a/
            head -c $((limit + 1)) /dev/zero | tr '\000' a
            echo
            echo http://b/
        } | "$urlinfo")
        status=$?
        printf '%s\n' "$output" | grep -qx 'input:  http://a/' || exit 98
        printf '%s\n' "$output" | grep -qx 'input:  http://b/' || exit 98
        exit "$status"
        ;;
    *)
        echo "unknown case $2" >&2
        exit 99
        ;;
esac
