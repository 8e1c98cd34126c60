#!/bin/sh
# Runs one urlinfo binary over the same inputs against the Qt 5 and the Qt 6 library (the same
# client, built once, on either), and compares what each input gives: the library's readings,
# which urlinfo --json writes as they are (its text output shows hosts as a person should see
# them, by a display policy of its own). The differences must be
# exactly those listed in EXPECTED: input, the Qt 5 and the Qt 6 host, and a note where more
# than the host differs, tab-separated. Where a difference changed within a Qt major, its lines
# start with a key naming the first version each applies to ("Qt 6.4: ", "Qt 6.8: "): of an
# input's lines, the one with the latest key up to the version of that major's Qt Core being
# run counts, and a keyed line holding the input alone says the two agree from that version.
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
        env -u WINEPATH "$wine_run" "$work/$2/$(basename "$urlinfo")" --json <"$inputs" |
            tr -d '\r'
    else
        LD_LIBRARY_PATH=$1 "$urlinfo" --json <"$inputs"
    fi
}

# One line per input: input, host, url and each query item (key=value) joined by tabs, as the
# JSON writes them (escapes kept, so that no value holds a tab). urlinfo writes one object per
# line, its values strings, booleans or (the query) an object of strings.
describe() {
    run_urlinfo "$1" "$2" | awk '
        function fail(what) { print "not a urlinfo JSON line (" what "): " $0 >"/dev/stderr"; exit 1 }
        function skip(c) { if (substr(rest, 1, 1) != c) fail("no " c); rest = substr(rest, 2) }
        function string(    value) {
            if (!match(rest, /^"([^"\\]|\\.)*"/)) fail("no string")
            value = substr(rest, 2, RLENGTH - 2)
            rest = substr(rest, RLENGTH + 1)
            return value
        }
        { rest = $0; query = ""; split("", field)
          skip("{")
          while (substr(rest, 1, 1) != "}") {
              key = string(); skip(":")
              if (substr(rest, 1, 1) == "\"") {
                  field[key] = string()
              } else if (substr(rest, 1, 1) == "{") {
                  skip("{")
                  while (substr(rest, 1, 1) != "}") {
                      item = string(); skip(":"); item = item "=" string()
                      if (key == "query") query = query "\t" item
                      if (substr(rest, 1, 1) == ",") skip(",")
                  }
                  skip("}")
              } else if (match(rest, /^(true|false)/)) {
                  rest = substr(rest, RLENGTH + 1)
              } else {
                  fail("no value")
              }
              if (substr(rest, 1, 1) == ",") skip(",")
          }
          if (!("input" in field) || !("host" in field) || !("url" in field)) fail("a field missing")
          print field["input"] "\t" field["host"] "\t" field["url"] query }'
}
# The version of the Qt Core that urlinfo loads from DIR: the name of the file behind the
# library's link on Linux, the DLL's version resource on Windows.
qt_version() {
    if [ "$windows" = true ]; then
        dll=$(ls "$1"/Qt[56]Core.dll 2>/dev/null | head -n 1)
        [ -n "$dll" ] || { echo "no Qt5Core.dll or Qt6Core.dll in $1" >&2; exit 1; }
        found=$(strings -el "$dll" | grep -A1 -x FileVersion | sed -n 2p | sed 's/\.0$//')
    else
        core=$(LD_LIBRARY_PATH=$1 ldd "$urlinfo" | awk '/libQt[56]Core\.so/ { print $3; exit }')
        [ -n "$core" ] || { echo "urlinfo loads no Qt Core from $1" >&2; exit 1; }
        found=$(basename "$(readlink -f "$core")" | sed 's/^libQt[56]Core\.so\.//')
    fi
    if ! echo "$found" | grep -Eqx '[56]\.[0-9]+\.[0-9]+'; then
        echo "cannot tell the Qt version in $1: found '$found'" >&2
        exit 1
    fi
    echo "$found"
}
qt5_version=$(qt_version "$qt5")
qt6_version=$(qt_version "$qt6")
case "$qt5_version/$qt6_version" in
5.*/6.*) ;;
*) echo "expected Qt 5 and Qt 6, found $qt5_version and $qt6_version" >&2; exit 1 ;;
esac

# EXPECTED for these two versions, in its own order, without keys.
awk -v qt5="$qt5_version" -v qt6="$qt6_version" '
    function number(version,    part) {
        split(version, part, ".")
        return (part[1] * 1000 + part[2]) * 1000 + part[3]
    }
    BEGIN { running[5] = number(qt5); running[6] = number(qt6) }
    { line = $0; from = -1
      if (match(line, /^Qt [56]\.[0-9]+(\.[0-9]+)?: /)) {
          key = substr(line, 4, RLENGTH - 5)
          if (number(key) > running[substr(key, 1, 1)]) next
          from = number(key)
          line = substr(line, RLENGTH + 1)
      } else if (line ~ /^Qt /) {
          print "not a key: " line > "/dev/stderr"; failed = 1; exit 1
      }
      input = line; sub(/\t.*/, "", input)
      if (!(input in latest)) { inputs[++count] = input; latest[input] = -2 }
      if (from > latest[input]) { latest[input] = from; chosen[input] = line } }
    END { if (failed) exit 1
          for (i = 1; i <= count; i++) if (index(chosen[inputs[i]], "\t")) print chosen[inputs[i]] }' \
    "$expected" >"$work/expected"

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

if ! diff -u "$work/expected" "$work/differences"; then
    echo "Qt $qt5_version and Qt $qt6_version differ otherwise than $expected says for them" \
        "(- expected, + found)" >&2
    exit 1
fi
echo "$total inputs through one client on Qt $qt5_version and Qt $qt6_version:" \
    "$(wc -l <"$work/differences") differ, each as expected"
