#!/bin/sh
# A caller's CMake project takes QorKmu01 each way a user does: the
# installed package (find_package), a subproject (add_subdirectory,
# FetchContent), and the package as docs/callers.md shows it. Each is
# configured afresh, built with mingw, and run under
# Wine with the DLL copied beside it from QorKmu01::QorKmu01's location.
# The package serves the architecture of the caller's toolchain: a kit of
# this build's architecture turns a project of the other away; the same kit
# with the other architecture's build installed beside it (built here from
# the sources) serves both.
# Usage: cmake_consumer_test.sh BUILD-DIR SOURCE-DIR x86|x64
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
arch=$3
case $arch in
    x86) other=x64 ;;
    x64) other=x86 ;;
    *) echo "usage: $0 BUILD-DIR SOURCE-DIR x86|x64" >&2; exit 2 ;;
esac
toolchain() {  # the toolchain file of an architecture
    case $1 in
        x86) echo "$source/cmake/i686-w64-mingw32.cmake" ;;
        x64) echo "$source/cmake/x86_64-w64-mingw32.cmake" ;;
    esac
}
work=$(mktemp -d "$build/consumer.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# consume NAME ARCH WAY KIT: configures and builds the caller; prints the
# log's tail on failure.
consume() {
    if ! cmake -S "$source/tests/consumer" -B "$work/$1" -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$2")" \
           -DCMAKE_BUILD_TYPE=Release -DQORKMU01_WAY="$3" -DQORKMU01_SOURCE="$source" \
           -DCMAKE_PREFIX_PATH="$4" >"$work/$1.log" 2>&1 ||
       ! cmake --build "$work/$1" -j 4 >>"$work/$1.log" 2>&1; then
        fail "$1: the caller's project does not build:"
        tail -n 20 "$work/$1.log"
        return 1
    fi
}
# runs NAME: the caller's answer under Wine.
runs() {
    ran=$(cd "$work/$1" && wine app.exe 2>/dev/null | tr -d '\r')
    [ "$ran" = "version 1, bad class path 1" ] || fail "$1: the caller printed: $ran"
}
# format NAME: the object format of the DLL copied beside the caller.
format() { x86_64-w64-mingw32-objdump -f "$work/$1/QorKmu01.dll" 2>/dev/null | sed -n 's/^.*file format //p'; }

cmake --install "$build" --prefix "$work/kit" >/dev/null
for way in package subdirectory fetch; do
    consume "$way" "$arch" "$way" "$work/kit" && runs "$way"
done

# The lines that docs/callers.md gives for the package, as they stand, with
# its C example as app.c: a project of their own.
mkdir -p "$work/documented-src"
printf 'cmake_minimum_required(VERSION 3.21)\nproject(App LANGUAGES C)\n' \
    > "$work/documented-src/CMakeLists.txt"
if sh "$source/tests/doc_block.sh" "$source/docs/callers.md" example cmake \
       >> "$work/documented-src/CMakeLists.txt" &&
   sh "$source/tests/doc_block.sh" "$source/docs/callers.md" example c \
       > "$work/documented-src/app.c" &&
   cmake -S "$work/documented-src" -B "$work/documented" -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$arch")" \
       -DCMAKE_PREFIX_PATH="$work/kit" >"$work/documented.log" 2>&1 &&
   cmake --build "$work/documented" >>"$work/documented.log" 2>&1; then
    ran=$(cd "$work/documented" && wine app.exe 2>/dev/null | tr -d '\r')
    [ "$ran" = "QorKmu01 1, 0, 2, 1" ] || fail "the documented project printed: $ran"
else
    fail "the documented CMake lines do not build:"
    tail -n 20 "$work/documented.log" 2>/dev/null || true
fi

# A kit of one architecture: a project of the other is turned away.
if cmake -S "$source/tests/consumer" -B "$work/turned-away" \
       -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$other")" -DQORKMU01_WAY=package \
       -DCMAKE_PREFIX_PATH="$work/kit" >"$work/turned-away.log" 2>&1; then
    fail "a project for $other found a kit that holds only $arch"
elif ! tr -s ' \n' '  ' <"$work/turned-away.log" | grep -q "holds no $other QorKmu01.dll"; then
    fail "a project for $other was turned away without the reason:"
    tail -n 10 "$work/turned-away.log"
fi

# The other architecture installed beside it: one kit, both served.
cmake -S "$source" -B "$work/other" -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$other")" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$work/other.log" 2>&1 &&
cmake --build "$work/other" -j 4 >>"$work/other.log" 2>&1 &&
cmake --install "$work/other" --prefix "$work/kit" >>"$work/other.log" 2>&1 ||
    { fail "the $other build does not install:"; tail -n 20 "$work/other.log"; }
for a in x86 x64; do
    consume "both-$a" "$a" package "$work/kit" || continue
    case $a in
        x86) [ "$(format both-$a)" = pei-i386 ] || fail "an x86 caller got a $(format both-$a) DLL" ;;
        x64) [ "$(format both-$a)" = pei-x86-64 ] || fail "an x64 caller got a $(format both-$a) DLL" ;;
    esac
    # 32-bit Windows runs no 64-bit program.
    if [ "$a" = x86 ] || [ "${WINEARCH:-win32}" = win64 ]; then
        runs "both-$a"
    fi
done

if [ "$failures" -eq 0 ]; then
    echo "find_package, add_subdirectory, FetchContent: built and ran; $other turned away" \
        "from an $arch kit; a kit of both serves both: ok"
fi
exit "$failures"
