#!/bin/sh
# Installs what is needed, builds, and runs every test under Wine.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup.sh"
sh "$top/tools/build.sh"
sh "$top/tools/wine-session.sh" "$top/build" \
    ctest --test-dir "$top/build" --output-on-failure --timeout 120 -j "$(nproc)"
