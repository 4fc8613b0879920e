#!/bin/sh
# Installs what is needed, builds, and runs every test under Wine.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup.sh"
sh "$top/tools/build.sh"
# The text routines natively, under AddressSanitizer and UBSan, for a
# bounded time each.
sh "$top/tools/fuzz.sh" "${QOR_FUZZ_SECONDS:-15}"
sh "$top/tools/wine-session.sh" "$top/build" \
    ctest --test-dir "$top/build" --output-on-failure --timeout 300 -j "$(nproc)"
