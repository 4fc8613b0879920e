#!/bin/sh
# Configures and builds the DLL and its tests for both architectures:
# build/ (x86, 32-bit) and build-x64/ (x64, 64-bit).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
for preset in mingw-release mingw-x64-release; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
