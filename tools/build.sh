#!/bin/sh
# Configures and builds the DLL and its tests into build/.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake --preset mingw-release >/dev/null
cmake --build --preset mingw-release
