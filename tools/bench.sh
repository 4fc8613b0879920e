#!/bin/sh
# Builds and runs the benchmarks under Wine.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup.sh" >/dev/null
sh "$top/tools/build.sh" >/dev/null
cd "$top/build/bin"
sh "$top/tools/wine-session.sh" "$top/build" wine paste_bench.exe "$@"
