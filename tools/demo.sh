#!/bin/sh
# The main job: installs what is needed, builds QorKmu01.dll and shows it at
# work under Wine, then stops everything it started.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup.sh" >/dev/null
sh "$top/tools/build.sh" >/dev/null
dll="$top/build/bin/QorKmu01.dll"

echo "== $dll: $(stat -c %s "$dll") bytes"
i686-w64-mingw32-objdump -f "$dll" | sed -n 's/^.*file format /format: /p'
echo "== export table"
i686-w64-mingw32-objdump -p "$dll" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p'
echo "== imports"
i686-w64-mingw32-objdump -p "$dll" | sed -n 's/^\s*DLL Name: /  /p'
echo "== under Wine"
sh "$top/tools/wine-session.sh" "$top/build" wine "$top/build/bin/qorkmu_demo.exe"
