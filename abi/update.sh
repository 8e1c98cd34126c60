#!/usr/bin/env bash
# Rewrites the ABI baseline from the dev build. Do this only for a deliberate change of the
# exported interface, in a commit of its own that says why. A change that breaks clients (a
# member removed, or changed in its signature or layout) bumps the major version, and with it
# SOVERSION; one that only adds members bumps the minor version.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target TeskUrl
abidw --headers-dir include --no-corpus-path --out-file abi/libTeskUrl.so.1.abi \
    "$(readlink -f build/dev/libTeskUrl.so)"
echo "abi/libTeskUrl.so.1.abi rewritten; review it with git diff before committing"
