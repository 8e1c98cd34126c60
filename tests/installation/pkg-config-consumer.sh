#!/bin/sh
# Builds and runs the consumer with nothing but `pkg-config teskurl` from an install prefix.
# Usage: pkg-config-consumer.sh PREFIX LIBDIR CXX OUTPUT QT_MAJOR [static]
set -eu
prefix=$1 libdir=$2 cxx=$3 output=$4 qt_major=$5
static=${6:-}
PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
export PKG_CONFIG_PATH
reported=$(pkg-config --variable=qt_major teskurl)
if [ "$reported" != "$qt_major" ]; then
    echo "teskurl.pc says Qt $reported, the build used Qt $qt_major" >&2
    exit 1
fi
if [ "$static" = static ]; then
    flags=$(pkg-config --static --cflags --libs teskurl)
else
    flags=$(pkg-config --cflags --libs teskurl)
fi
# CXXFLAGS and LDFLAGS carry sanitizer options when the library was built with them.
# shellcheck disable=SC2086
"$cxx" -std=c++17 ${CXXFLAGS:-} "$(dirname "$0")/consumer.cpp" -o "$output" $flags \
    -Wl,-rpath,"$prefix/$libdir" ${LDFLAGS:-}
"$output"
