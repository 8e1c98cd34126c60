#!/bin/sh
# Runs one urlinfo binary over the same inputs against the Qt 5 and the Qt 6 library (the same
# client, built once, on either), and compares what each input gives. The differences must be
# exactly those listed in EXPECTED: input, the Qt 5 and the Qt 6 host, and a note where more
# than the host differs, tab-separated.
#
# Usage: compare-qt-majors.sh URLINFO QT5_LIBRARY_DIR QT6_LIBRARY_DIR INPUTS EXPECTED
#        compare-qt-majors.sh --windows URLINFO.EXE QT5_BIN QT6_BIN INPUTS EXPECTED
# On Windows (under Wine) urlinfo.exe runs from a folder holding the DLLs of QT5_BIN and then
# from one holding those of QT6_BIN, with nothing else on the DLL path, as a user would swap
# them.
set -eu
windows=false
if [ "$1" = "--windows" ]; then
    windows=true
    shift
fi
urlinfo=$1 qt5=$2 qt6=$3 inputs=$4 expected=$5
wine_run=$(cd "$(dirname "$0")/../../tools" && pwd)/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_urlinfo() {
    if [ "$windows" = true ]; then
        mkdir -p "$work/$2"
        cp "$urlinfo" "$1"/*.dll "$work/$2/"
        # A urlinfo.exe older than 1.1.0 wrote its output in text mode, ending lines with \r\n.
        env -u WINEPATH "$wine_run" "$work/$2/$(basename "$urlinfo")" <"$inputs" | tr -d '\r'
    else
        LD_LIBRARY_PATH=$1 "$urlinfo" <"$inputs"
    fi
}

# One line per input: input, host, url and query joined by tabs.
describe() {
    run_urlinfo "$1" "$2" | awk '
        /^input:  / { if (line != "") print line; line = substr($0, 9); next }
        /^host:   / { host = substr($0, 9); line = line "\t" host; next }
        /^url:    / { line = line "\t" substr($0, 9); next }
        /^  / { line = line "\t" substr($0, 3); next }
        END { if (line != "") print line }'
}
describe "$qt5" dlls-qt5 >"$work/qt5"
describe "$qt6" dlls-qt6 >"$work/qt6"

total=$(wc -l <"$work/qt5")
[ "$total" -gt 0 ] || { echo "no input described: $inputs is empty or urlinfo printed nothing" >&2; exit 1; }
[ "$total" -eq "$(wc -l <"$inputs")" ] || { echo "urlinfo did not describe every input" >&2; exit 1; }
# Differing inputs: input, Qt 5 host, Qt 6 host, and a note where more than the host differs.
paste "$work/qt5" "$work/qt6" | awk -F'\t' -v OFS='\t' '
    function without(text, host,    at) {
        at = index(text, host)
        return at == 0 ? text : substr(text, 1, at - 1) "HOST" substr(text, at + length(host))
    }
    { n = NF / 2; same = 1
      for (i = 1; i <= n; i++) if ($i != $(i + n)) same = 0
      if (same) next
      note = ""
      if (n != NF - n) note = "the query differs"
      else if ($3 == "" || $(3 + n) == "") note = "valid on one only"
      else if (without($3, $2) != without($(3 + n), $(2 + n))) note = "the URL differs beyond its host"
      else for (i = 4; i <= n; i++) if ($i != $(i + n)) note = "the query differs"
      if (note == "") print $1, $2, $(2 + n); else print $1, $2, $(2 + n), note }' \
    >"$work/differences"

if ! diff -u "$expected" "$work/differences"; then
    echo "Qt 5 and Qt 6 differ otherwise than $expected says (- expected, + found)" >&2
    exit 1
fi
echo "$total inputs through one client on Qt 5 and Qt 6: $(wc -l <"$work/differences") differ," \
    "each as expected"
