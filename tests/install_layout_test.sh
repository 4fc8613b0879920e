#!/bin/sh
# The kit that `cmake --install` lays out for one architecture and its
# release archive: the files, both import libraries and the Visual Basic
# declarations against the module definition and the header; callers built
# against the kit with each toolchain at hand and run under Wine: C (mingw,
# with the shipped and with a self-made import library), the README's C,
# C++ and Microsoft-ABI examples (clang for the architecture's MSVC target,
# lld-link, with /safeseh on x86).
# Usage: install_layout_test.sh BUILD-DIR SOURCE-DIR x86|x64
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
arch=$3
case $arch in
    x86) gnu=i686-w64-mingw32 machine=i386 msvc=i686-pc-windows-msvc safeseh=/safeseh
         # stdcall names as callers reference them: _Name@N, __imp__Name@N
         decorate() { echo "_$1"; } ;;
    x64) gnu=x86_64-w64-mingw32 machine=i386:x86-64 msvc=x86_64-pc-windows-msvc safeseh=
         # one calling convention, no decoration
         decorate() { echo "$1" | sed 's/@[0-9]*$//'; } ;;
    *) echo "usage: $0 BUILD-DIR SOURCE-DIR x86|x64" >&2; exit 2 ;;
esac
work=$(mktemp -d "$build/layout.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/kit" >/dev/null
layout="README.md
include/QorKmu01.bas
include/QorKmu01.h
lib/cmake/QorKmu01/QorKmu01Config.cmake
lib/cmake/QorKmu01/QorKmu01ConfigVersion.cmake
$arch/bin/QorKmu01.dll
$arch/bin/qorkmu.exe
$arch/lib/QorKmu01.def
$arch/lib/QorKmu01.lib
$arch/lib/libQorKmu01.a"
installed=$(cd "$work/kit" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(printf '%s\n' "$layout" | LC_ALL=C sort)" ] ||
    fail "installed files differ: $installed"

lib=$work/kit/$arch/lib
bin=$work/kit/$arch/bin
objdump_format=$($gnu-objdump -f "$bin/QorKmu01.dll" | sed -n 's/^.*file format //p')
case $arch in
    x86) [ "$objdump_format" = pei-i386 ] || fail "x86/bin/QorKmu01.dll is $objdump_format" ;;
    x64) [ "$objdump_format" = pei-x86-64 ] || fail "x64/bin/QorKmu01.dll is $objdump_format" ;;
esac

# Each export as the architecture's callers reference it, in both import
# libraries; the installed definition names the same exports at the same
# ordinals as the source's.
exports=0
for stdcall in $(sed -n 's/^ *\(Qor[A-Za-z]*@[0-9]*\) .*/\1/p' "$source/include/QorKmu01.def"); do
    exports=$((exports + 1))
    symbol=$(decorate "$stdcall")
    for library in libQorKmu01.a QorKmu01.lib; do
        $gnu-nm "$lib/$library" | grep -q " I __imp_$symbol\$" || fail "$library lacks __imp_$symbol"
        $gnu-nm "$lib/$library" | grep -q " T $symbol\$" || fail "$library lacks $symbol"
    done
done
[ "$exports" -eq 13 ] || fail "$exports exports in the module definition"
ordinals() { sed -n 's/^ *\(Qor[A-Za-z]*\)[@0-9]* *\(@[0-9]*\).*/\1 \2/p' "$1"; }
[ "$(ordinals "$lib/QorKmu01.def")" = "$(ordinals "$source/include/QorKmu01.def")" ] ||
    fail "the installed definition differs in its names or ordinals"
sh "$source/tests/check_bas.sh" "$work/kit/include/QorKmu01.bas" \
    "$source/include/QorKmu01.def" "$work/kit/include/QorKmu01.h" || fail "QorKmu01.bas"

# A caller built against the installed header and import library.
cat > "$work/caller.c" <<'C'
#include <stdio.h>
#include "QorKmu01.h"
/* Every named code is a constant of C. */
static const long codes[] = {
    QOR_OK, QOR_BAD_CLASS_PATH, QOR_NO_TOP_WINDOW, QOR_NO_DESCENDANT, QOR_ATTACH_REFUSED,
    QOR_NO_TARGET, QOR_PROBE_FAILED, QOR_E_PATH_TOO_LONG, QOR_E_NO_ANSI_PATH,
    QOR_WORD_EMPTY_PROGRAM_PATH, QOR_WORD_NO_VERSION,
    QOR_WORD_UNSUPPORTED_FACTOR, QOR_WORDPRO_EMPTY_PROGRAM_PATH, QOR_WORDPRO_NO_WORDPRO_KEY,
    QOR_WORDPRO_NO_RELEASE_KEY, QOR_WORDPRO_NO_INSTALLED_PATHS, QOR_WORDPRO_NO_SCRIPTS_FOLDER,
    QOR_WORDPRO_SCRIPT_NOT_COPIED, QOR_WORDPRO_NO_ICON_FOLDER, QOR_WORDPRO_NO_APPLICATION_LIST,
    QOR_WORDPRO_NOT_ENTERED};
int main(void) {
    BSTR s = NULL;
    char path[MAX_PATH];
    GetModuleFileNameA(GetModuleHandleA("QorKmu01.dll"), path, sizeof path);
    long version = QorGetTrueVersion(path);
    long code = QorQueryClass(",x", &s);
    printf("version %ld, code %ld, result %u bytes\n", version, code, SysStringByteLen(s));
    printf("%s, %d codes, %d %d\n", QORKMU01_VERSION_TEXT, (int)(sizeof codes / sizeof codes[0]),
           QorIntegrateWord("", "", "", &s) == QOR_WORD_EMPTY_PROGRAM_PATH,
           QorIntegrateLotusWordPro("", "", "", "", &s) == QOR_WORDPRO_EMPTY_PROGRAM_PATH);
    SysFreeString(s);
    return 0;
}
C
$gnu-gcc -Wall -Werror -I "$work/kit/include" "$work/caller.c" \
    -L "$lib" -lQorKmu01 -loleaut32 -o "$bin/caller.exe" || fail "caller does not build"
ran=$(cd "$bin" && wine caller.exe 2>/dev/null | tr -d '\r')
[ "$ran" = "version 1, code 1, result 0 bytes
1, 0, 2, 1, 21 codes, 1 1" ] || fail "caller printed: $ran"

# The same caller against an import library made from the shipped definition.
$gnu-dlltool -m $machine -k -d "$lib/QorKmu01.def" -l "$work/made.a" &&
$gnu-gcc -Wall -Werror -I "$work/kit/include" "$work/caller.c" \
    "$work/made.a" -loleaut32 -o "$bin/caller-made.exe" || fail "caller does not link with a made import library"
made=$(cd "$bin" && wine caller-made.exe 2>/dev/null | tr -d '\r')
[ "$made" = "$ran" ] || fail "caller with a made import library printed: $made"

# The README's examples, each built as it stands.
example() {  # example NAME FILE: the fenced block behind "<!-- example: NAME -->"
    awk -v name="$1" '
        $0 == "<!-- example: " name " -->" { armed = 1; next }
        armed && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$source/README.md" > "$2"
    [ -s "$2" ] || fail "the README has no $1 example"
}
example c "$work/readme.c"
example cpp "$work/readme.cpp"
example msvc "$work/readme_msvc.c"
$gnu-gcc -Wall -Werror -I "$work/kit/include" "$work/readme.c" \
    -L "$lib" -lQorKmu01 -loleaut32 -o "$bin/readme-c.exe" || fail "the C example does not build"
ran=$(cd "$bin" && wine readme-c.exe 2>/dev/null | tr -d '\r')
[ "$ran" = "QorKmu01 1, 0, 2, 1" ] || fail "the C example printed: $ran"
$gnu-g++-posix -std=c++17 -Wall -Werror -I "$work/kit/include" "$work/readme.cpp" \
    -L "$lib" -lQorKmu01 -loleaut32 -static -o "$bin/readme-cpp.exe" ||
    fail "the C++ example does not build"

# The Microsoft ABI: clang for the architecture's MSVC target, lld-link
# (on x86 with /safeseh, Visual Studio's default for 32-bit builds), no C
# runtime; kernel32's import library made by llvm-dlltool as well.
if [ "$arch" = x86 ]; then
    printf 'LIBRARY kernel32.dll\nEXPORTS\n    GetStdHandle@4\n    WriteFile@20\n    ExitProcess@4\n'
else
    printf 'LIBRARY kernel32.dll\nEXPORTS\n    GetStdHandle\n    WriteFile\n    ExitProcess\n'
fi > "$work/kernel32.def"
llvm-dlltool -m $machine -k -d "$work/kernel32.def" -l "$work/kernel32.lib" &&
clang --target=$msvc -O1 -Wall -Werror -c "$work/readme_msvc.c" -o "$work/readme_msvc.obj" ||
    fail "the Microsoft-ABI example does not compile"
llvm-dlltool -m $machine -k -d "$lib/QorKmu01.def" -l "$work/made.lib" ||
    fail "llvm-dlltool refuses the shipped definition"
for library in "$lib/QorKmu01.lib" "$work/made.lib"; do
    lld-link /nologo $safeseh /nodefaultlib /entry:start /subsystem:console \
        "$work/readme_msvc.obj" "$library" "$work/kernel32.lib" /out:"$bin/readme-msvc.exe" ||
        { fail "lld-link $safeseh refuses $library"; continue; }
    ran=$(cd "$bin" && wine readme-msvc.exe 2>/dev/null | tr -d '\r')
    [ "$ran" = "version 1, bad class path 1" ] || fail "the Microsoft-ABI example with $library printed: $ran"
done
rm -f "$bin/caller.exe" "$bin/caller-made.exe" "$bin/readme-c.exe" "$bin/readme-cpp.exe" \
    "$bin/readme-msvc.exe"

# The release archive: the same layout below a folder named for the
# version alone, where the other architecture's archive unpacks as well.
(cd "$build" && cpack -B "$work/pack" >/dev/null)
zip="$work/pack/QorKmu01-1.0.2.1-$arch.zip"
[ -f "$zip" ] || fail "no $zip"
listed=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)
[ "$listed" = "$(printf '%s\n' "$layout" | sed 's|^|QorKmu01-1.0.2.1/|' | LC_ALL=C sort)" ] ||
    fail "archive holds: $listed"

if [ "$failures" -eq 0 ]; then
    echo "install layout, import libraries, declarations, caller and archive: ok"
fi
exit "$failures"
