#!/bin/sh
# Two clean builds of the same sources give the same bytes: the DLL,
# qorkmu.exe, both import libraries (and on x64 the definition they are made
# from) and the release archive. The sources are copied into two folders of
# different names and depths, so that a path that got into an output shows;
# the builds run one after the other, the second under another time zone and
# umask, so that a time stamp or a file mode shows. Each linked image also
# carries 0 as its PE time stamp, and the DLL as its export directory's.
# The library, its tools and its kit only: no tests.
# Usage: reproducible_build_test.sh SOURCE-DIR WORK-PARENT x86|x64
set -eu
source=$(cd "$1" && pwd)
arch=$3
case $arch in
    x86) toolchain=i686-w64-mingw32.cmake gnu=i686-w64-mingw32 ;;
    x64) toolchain=x86_64-w64-mingw32.cmake gnu=x86_64-w64-mingw32 ;;
    *) echo "usage: $0 SOURCE-DIR WORK-PARENT x86|x64" >&2; exit 2 ;;
esac
mkdir -p "$2"
work=$(mktemp -d "$(cd "$2" && pwd)/reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The archive's time stamps come from the commit, as in the checkout; the
# copies are none. Only cpack is given it: the linker would take it for its
# time stamps too, and must write none of its own.
epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null) || epoch=315532800

# build FOLDER TZ UMASK: copies the sources below FOLDER and builds there.
build() {
    mkdir -p "$1/src"
    tar -C "$source" --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . |
        tar -C "$1/src" -xf -
    (
        umask "$3"
        export TZ="$2"
        cmake -S "$1/src" -B "$1/out" -DCMAKE_TOOLCHAIN_FILE="$1/src/cmake/$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
        cmake --build "$1/out" -j "$(nproc)" &&
        (cd "$1/out" && SOURCE_DATE_EPOCH=$epoch cpack -B "$1/out/pack")
    ) >"$1.log" 2>&1 || { fail "the build in $1 failed:"; tail -n 20 "$1.log"; return 1; }
}
first=$work/one
second=$work/a-second-and/deeper-folder
build "$first" UTC 022 || exit 1
# At least the archive's two-second resolution apart.
sleep 2
build "$second" Asia/Tokyo 002 || exit 1

outputs="bin/QorKmu01.dll bin/qorkmu.exe lib/libQorKmu01.a lib/QorKmu01.lib
$(cd "$first/out" && ls pack/*.zip)"
[ "$arch" = x64 ] && outputs="$outputs lib/QorKmu01.def"
for output in $outputs; do
    if [ ! -f "$first/out/$output" ]; then
        fail "no $output"
    elif ! cmp "$first/out/$output" "$second/out/$output"; then
        fail "$output differs between the two builds"
    fi
done
for image in bin/QorKmu01.dll bin/qorkmu.exe; do
    $gnu-objdump -p "$first/out/$image" | grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970$' ||
        fail "$image carries a PE time stamp"
done
$gnu-objdump -p "$first/out/bin/QorKmu01.dll" | grep -q '^Time/Date stamp[[:space:]]*0$' ||
    fail "the export directory of QorKmu01.dll carries a time stamp"

if [ "$failures" -eq 0 ]; then
    echo "two builds of the $arch library, tools and kit: the same bytes"
fi
exit "$failures"
