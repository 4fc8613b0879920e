#!/bin/sh
# The main job: installs what is needed, builds QorKmu01.dll and qorkmu,
# and runs a session with them in a throwaway Wine prefix set up like a
# user's machine; then removes the prefix and stops everything it started.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup.sh" >/dev/null
sh "$top/tools/build.sh" >/dev/null
bin="$top/build/bin"
demo="$top/build/demo"
dll="$bin/QorKmu01.dll"

echo "== QorKmu01.dll: $(stat -c %s "$dll") bytes, $(i686-w64-mingw32-objdump -f "$dll" | sed -n 's/^.*file format //p')"
echo "   exports:"
i686-w64-mingw32-objdump -p "$dll" | sed -n '/^Export Address Table -- Ordinal Base/,/^$/p' \
    | sed -n 's/^\s*\[ *[0-9]*\] +base\[ *\([0-9]*\)\].*/\1/p' > "$top/build/ordinals.txt"
i686-w64-mingw32-objdump -p "$dll" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' \
    | sed -n 's/^\s*\[ *[0-9]*\] //p' | paste "$top/build/ordinals.txt" - | sed 's/^/     @/'
echo "   imports: $(i686-w64-mingw32-objdump -p "$dll" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"

mkdir -p "$demo"
status=0
sh "$top/tools/wine-session.sh" "$demo" sh "$top/tools/demo/session.sh" "$bin" || status=$?
rm -rf "$demo"
exit $status
