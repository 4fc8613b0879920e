#!/bin/sh
# The kit that `cmake --install` lays out and the release archive: the
# files, both import libraries and the Visual Basic declarations against
# the module definition and the header; callers built against the kit with
# each toolchain at hand and run under Wine: C (mingw, with the shipped and
# with a self-made import library), the README's C, C++ and Microsoft-ABI
# examples (clang for i686-pc-windows-msvc, lld-link /safeseh).
# Usage: install_layout_test.sh BUILD-DIR SOURCE-DIR
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d "$build/layout.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/kit" >/dev/null
layout="README.md
bin/QorKmu01.dll
bin/qorkmu.exe
include/QorKmu01.bas
include/QorKmu01.def
include/QorKmu01.h
lib/cmake/QorKmu01/QorKmu01Config.cmake
lib/cmake/QorKmu01/QorKmu01ConfigVersion.cmake
lib/QorKmu01.lib
lib/libQorKmu01.a"
installed=$(cd "$work/kit" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(printf '%s\n' "$layout" | LC_ALL=C sort)" ] ||
    fail "installed files differ: $installed"

# Each export as stdcall callers reference it (_Name@N, __imp__Name@N).
exports=0
for decorated in $(sed -n 's/^ *\(Qor[A-Za-z]*@[0-9]*\) .*/\1/p' "$work/kit/include/QorKmu01.def"); do
    exports=$((exports + 1))
    for lib in libQorKmu01.a QorKmu01.lib; do
        i686-w64-mingw32-nm "$work/kit/lib/$lib" | grep -q " I __imp__$decorated\$" ||
            fail "$lib lacks __imp__$decorated"
        i686-w64-mingw32-nm "$work/kit/lib/$lib" | grep -q " T _$decorated\$" ||
            fail "$lib lacks _$decorated"
    done
done
[ "$exports" -eq 13 ] || fail "$exports exports in the installed module definition"
sh "$source/tests/check_bas.sh" "$work/kit/include/QorKmu01.bas" \
    "$work/kit/include/QorKmu01.def" "$work/kit/include/QorKmu01.h" || fail "QorKmu01.bas"

# A caller built against the installed header and import library.
cat > "$work/caller.c" <<'C'
#include <stdio.h>
#include "QorKmu01.h"
/* Every named code is a constant of C. */
static const long codes[] = {
    QOR_OK, QOR_BAD_CLASS_PATH, QOR_NO_TOP_WINDOW, QOR_NO_DESCENDANT, QOR_ATTACH_REFUSED,
    QOR_NO_TARGET, QOR_PROBE_FAILED, QOR_E_PATH_TOO_LONG, QOR_WORD_EMPTY_PROGRAM_PATH,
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
i686-w64-mingw32-gcc -Wall -Werror -I "$work/kit/include" "$work/caller.c" \
    -L "$work/kit/lib" -lQorKmu01 -loleaut32 -o "$work/kit/bin/caller.exe" || fail "caller does not build"
ran=$(cd "$work/kit/bin" && wine caller.exe 2>/dev/null | tr -d '\r')
[ "$ran" = "version 1, code 1, result 0 bytes
1, 0, 2, 1, 19 codes, 1 1" ] || fail "caller printed: $ran"

# The same caller against an import library made from the shipped definition.
i686-w64-mingw32-dlltool -m i386 -k -d "$work/kit/include/QorKmu01.def" -l "$work/made.a" &&
i686-w64-mingw32-gcc -Wall -Werror -I "$work/kit/include" "$work/caller.c" \
    "$work/made.a" -loleaut32 -o "$work/kit/bin/caller-made.exe" || fail "caller does not link with a made import library"
made=$(cd "$work/kit/bin" && wine caller-made.exe 2>/dev/null | tr -d '\r')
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
i686-w64-mingw32-gcc -Wall -Werror -I "$work/kit/include" "$work/readme.c" \
    -L "$work/kit/lib" -lQorKmu01 -loleaut32 -o "$work/kit/bin/readme-c.exe" || fail "the C example does not build"
ran=$(cd "$work/kit/bin" && wine readme-c.exe 2>/dev/null | tr -d '\r')
[ "$ran" = "QorKmu01 1, 0, 2, 1" ] || fail "the C example printed: $ran"
i686-w64-mingw32-g++-posix -std=c++17 -Wall -Werror -I "$work/kit/include" "$work/readme.cpp" \
    -L "$work/kit/lib" -lQorKmu01 -loleaut32 -static -o "$work/kit/bin/readme-cpp.exe" ||
    fail "the C++ example does not build"

# The Microsoft ABI: clang for i686-pc-windows-msvc, lld-link with /safeseh
# (Visual Studio's default for 32-bit builds), no C runtime; kernel32's
# import library made by llvm-dlltool as well.
printf 'LIBRARY kernel32.dll\nEXPORTS\n    GetStdHandle@4\n    WriteFile@20\n    ExitProcess@4\n' \
    > "$work/kernel32.def"
llvm-dlltool -m i386 -k -d "$work/kernel32.def" -l "$work/kernel32.lib" &&
clang --target=i686-pc-windows-msvc -O1 -Wall -Werror -c "$work/readme_msvc.c" -o "$work/readme_msvc.obj" ||
    fail "the Microsoft-ABI example does not compile"
llvm-dlltool -m i386 -k -d "$work/kit/include/QorKmu01.def" -l "$work/made.lib" ||
    fail "llvm-dlltool refuses the shipped definition"
for lib in "$work/kit/lib/QorKmu01.lib" "$work/made.lib"; do
    lld-link /nologo /safeseh /nodefaultlib /entry:start /subsystem:console \
        "$work/readme_msvc.obj" "$lib" "$work/kernel32.lib" /out:"$work/kit/bin/readme-msvc.exe" ||
        { fail "lld-link /safeseh refuses $lib"; continue; }
    ran=$(cd "$work/kit/bin" && wine readme-msvc.exe 2>/dev/null | tr -d '\r')
    [ "$ran" = "version 1, bad class path 1" ] || fail "the Microsoft-ABI example with $lib printed: $ran"
done
rm -f "$work/kit/bin/caller-made.exe" "$work/kit/bin/readme-c.exe" "$work/kit/bin/readme-cpp.exe" \
    "$work/kit/bin/readme-msvc.exe"

# The release archive: the same layout below a folder named for the version.
(cd "$build" && cpack -B "$work/pack" >/dev/null)
zip="$work/pack/QorKmu01-1.0.2.1-win32.zip"
[ -f "$zip" ] || fail "no $zip"
listed=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)
[ "$listed" = "$(printf '%s\n' "$layout" | sed 's|^|QorKmu01-1.0.2.1-win32/|' | LC_ALL=C sort)" ] ||
    fail "archive holds: $listed"

if [ "$failures" -eq 0 ]; then
    echo "install layout, import libraries, declarations, caller and archive: ok"
fi
exit "$failures"
