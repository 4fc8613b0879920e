#!/bin/sh
# The kit that `cmake --install` lays out and the release archive: the
# files, both import libraries and the Visual Basic declarations against
# the module definition, and a C caller built against the kit, run under Wine.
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
lib/QorKmu01.lib
lib/libQorKmu01.a"
installed=$(cd "$work/kit" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(printf '%s\n' "$layout" | LC_ALL=C sort)" ] ||
    fail "installed files differ: $installed"

# Each export as stdcall callers reference it (_Name@N, __imp__Name@N), and
# declared for Visual Basic with N / 4 parameters.
bas=$(sed -e ':a' -e '/ _\r\?$/{N;s/ _\r\?\n */ /;ba' -e '}' "$work/kit/include/QorKmu01.bas")
exports=0
for decorated in $(sed -n 's/^ *[A-Za-z]* *= *\([A-Za-z]*@[0-9]*\) .*/\1/p' "$source/include/QorKmu01.def"); do
    exports=$((exports + 1))
    name=${decorated%@*}
    bytes=${decorated#*@}
    for lib in libQorKmu01.a QorKmu01.lib; do
        i686-w64-mingw32-nm "$work/kit/lib/$lib" | grep -q " I __imp__$decorated\$" ||
            fail "$lib lacks __imp__$decorated"
        i686-w64-mingw32-nm "$work/kit/lib/$lib" | grep -q " T _$decorated\$" ||
            fail "$lib lacks _$decorated"
    done
    declare=$(printf '%s\n' "$bas" | grep "Declare Function $name Lib \"QorKmu01.dll\" (" || true)
    if [ -z "$declare" ]; then
        fail "QorKmu01.bas does not declare $name"
    else
        params=$(printf '%s\n' "$declare" | grep -o 'By\(Val\|Ref\) ' | wc -l)
        [ "$params" -eq $((bytes / 4)) ] || fail "$name: $params parameters in QorKmu01.bas, $((bytes / 4)) exported"
    fi
done
[ "$exports" -eq 13 ] || fail "$exports exports in the module definition"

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
