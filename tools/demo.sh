#!/bin/sh
# The main job: installs what is needed, builds both QorKmu01.dll files and
# qorkmu, and runs a session with each in a throwaway Wine prefix set up
# like a user's machine: the x86 DLL on 32-bit Windows, then the x64 DLL on
# 64-bit Windows beside a 32-bit word processor. Removes the prefixes and
# stops everything it started.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup.sh" >/dev/null
sh "$top/tools/build.sh" >/dev/null

describe() {  # describe DLL: its size, format, exports at their ordinals, imports
    objdump=x86_64-w64-mingw32-objdump  # reads both formats
    echo "== $1: $(stat -c %s "$1") bytes, $($objdump -f "$1" | sed -n 's/^.*file format //p')"
    echo "   exports:"
    $objdump -p "$1" | sed -n '/^Export Address Table -- Ordinal Base/,/^$/p' \
        | sed -n 's/^\s*\[ *[0-9]*\] +base\[ *\([0-9]*\)\].*/\1/p' > "$top/build/ordinals.txt"
    $objdump -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' \
        | sed -n 's/^\s*\[ *[0-9]*\] //p' | paste "$top/build/ordinals.txt" - | sed 's/^/     @/'
    echo "   imports: $($objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"
}

status=0
for configuration in "build win32" "build-x64 win64"; do
    set -- $configuration
    bin="$top/$1/bin"
    demo="$top/$1/demo"
    echo
    describe "$bin/QorKmu01.dll"
    mkdir -p "$demo"
    # The word processor stays the 32-bit stand-in: the x64 DLL works with it
    # from a 64-bit process.
    QOR_WINEARCH=$2 sh "$top/tools/wine-session.sh" "$demo" \
        sh "$top/tools/demo/session.sh" "$bin" "$top/build/bin" || status=$?
    rm -rf "$demo"
done
exit $status
