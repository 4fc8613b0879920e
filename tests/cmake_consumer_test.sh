#!/bin/sh
# A caller's CMake project takes QorKmu01 each way a user does: the
# installed package (find_package), a subproject (add_subdirectory,
# FetchContent). Each is configured afresh, built with mingw, and run under
# Wine with the DLL copied beside it from QorKmu01::QorKmu01's location.
# Usage: cmake_consumer_test.sh BUILD-DIR SOURCE-DIR
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d "$build/consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/kit" >/dev/null
toolchain="$source/cmake/i686-w64-mingw32.cmake"
for way in package subdirectory fetch; do
    if ! cmake -S "$source/tests/consumer" -B "$work/$way" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
           -DCMAKE_BUILD_TYPE=Release -DQORKMU01_WAY=$way -DQORKMU01_SOURCE="$source" \
           -DCMAKE_PREFIX_PATH="$work/kit" >"$work/$way.log" 2>&1 ||
       ! cmake --build "$work/$way" -j 4 >>"$work/$way.log" 2>&1; then
        fail "$way: the caller's project does not build:"
        tail -n 20 "$work/$way.log"
        continue
    fi
    ran=$(cd "$work/$way" && wine app.exe 2>/dev/null | tr -d '\r')
    [ "$ran" = "version 1, bad class path 1" ] || fail "$way: the caller printed: $ran"
done

# The package is 32-bit: a 64-bit caller's project is turned away.
mkdir -p "$work/wide"
printf 'cmake_minimum_required(VERSION 3.21)\nproject(Wide LANGUAGES NONE)\nset(CMAKE_SIZEOF_VOID_P 8)\nfind_package(QorKmu01 CONFIG QUIET)\nif(QorKmu01_FOUND)\n  message(FATAL_ERROR "found")\nendif()\n' \
    > "$work/wide/CMakeLists.txt"
cmake -S "$work/wide" -B "$work/wide/build" -DCMAKE_PREFIX_PATH="$work/kit" >/dev/null 2>&1 ||
    fail "a 64-bit project found the 32-bit package"

if [ "$failures" -eq 0 ]; then
    echo "find_package, add_subdirectory, FetchContent: built and ran; 64-bit turned away: ok"
fi
exit "$failures"
