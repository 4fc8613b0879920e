#!/bin/sh
# The kit that `cmake --install` lays out for one architecture and its
# release archive: the files, both import libraries, the Visual Basic and
# C# declarations against the module definition and the header, the one
# version in the header, the package and the archive's name; callers built
# against the kit with each toolchain at hand and run under Wine: C (mingw,
# with the shipped and with a self-made import library), and every example
# and build line of docs/callers.md as it stands: C and C++ (mingw), the
# Microsoft ABI (clang for the architecture's MSVC target, lld-link, with
# /safeseh on x86), C# (mono's mcs), Visual Basic (held to QorKmu01.bas),
# the import libraries made from the shipped definition, the archive's sums.
# Usage: install_layout_test.sh BUILD-DIR SOURCE-DIR x86|x64
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
arch=$3
case $arch in
    x86) gnu=i686-w64-mingw32 machine=i386
         # stdcall names as callers reference them: _Name@N, __imp__Name@N
         decorate() { echo "_$1"; } ;;
    x64) gnu=x86_64-w64-mingw32 machine=i386:x86-64
         # one calling convention, no decoration
         decorate() { echo "$1" | sed 's/@[0-9]*$//'; } ;;
    *) echo "usage: $0 BUILD-DIR SOURCE-DIR x86|x64" >&2; exit 2 ;;
esac
work=$(mktemp -d "$build/layout.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/kit" >/dev/null
layout="CHANGELOG.md
LICENSE
README.md
docs/callers.md
docs/exports.md
docs/maintainers.md
docs/support.md
include/QorKmu01.bas
include/QorKmu01.cs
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
# qorkmu loads the DLL itself, by its full path: an import would keep it
# from starting without one, or beside one of the other bitness.
if $gnu-objdump -p "$bin/qorkmu.exe" | grep -qi 'DLL Name: QorKmu01'; then
    fail "qorkmu.exe imports QorKmu01.dll"
fi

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
sh "$source/tests/check_cs.sh" "$work/kit/include/QorKmu01.cs" \
    "$source/include/QorKmu01.def" "$work/kit/include/QorKmu01.h" || fail "QorKmu01.cs"
# The C# declarations compile for a process of each bitness and for either.
for platform in x86 x64 anycpu; do
    mcs -target:library -platform:$platform -warnaserror -out:"$work/QorKmu01-$platform.dll" \
        "$work/kit/include/QorKmu01.cs" >"$work/mcs-$platform.log" 2>&1 ||
        { fail "mcs -platform:$platform refuses QorKmu01.cs:"; cat "$work/mcs-$platform.log"; }
done

# One version: the header's numbers, its text, the package's version.
field() { sed -n "s/^#define QORKMU01_VERSION_$1 *\(.*\)/\1/p" "$work/kit/include/QorKmu01.h"; }
version="$(field MAJOR).$(field MINOR).$(field BUILD).$(field REVISION)"
text=$(field TEXT | tr -d '"')
[ "$text" = "$(echo "$version" | sed 's/\./, /g')" ] || fail "the header's text $text is not its version $version"
package=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' "$work/kit/lib/cmake/QorKmu01/QorKmu01ConfigVersion.cmake")
[ "$package" = "$version" ] || fail "the CMake package's version is $package, the header's $version"

# A caller built against the installed header and import library.
code_names=$(sed -n 's/^#define \(QOR_[A-Z0-9_]*\) .*/\1/p' "$work/kit/include/QorKmu01.h")
{
    printf '#include <stdio.h>\n#include "QorKmu01.h"\n'
    printf '/* Every named code is a constant of C. */\nstatic const long codes[] = {\n'
    printf '    %s,\n' $code_names
    printf '};\n'
} > "$work/caller.c"
cat >> "$work/caller.c" <<'C'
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
[ "$ran" = "version $(field MAJOR), code 1, result 0 bytes
$text, $(echo $code_names | wc -w) codes, 1 1" ] || fail "caller printed: $ran"

# The same caller against an import library made from the shipped definition.
$gnu-dlltool -m $machine -k -d "$lib/QorKmu01.def" -l "$work/made.a" &&
$gnu-gcc -Wall -Werror -I "$work/kit/include" "$work/caller.c" \
    "$work/made.a" -loleaut32 -o "$bin/caller-made.exe" || fail "caller does not link with a made import library"
made=$(cd "$bin" && wine caller-made.exe 2>/dev/null | tr -d '\r')
[ "$made" = "$ran" ] || fail "caller with a made import library printed: $made"

# The examples and build lines of docs/callers.md, each as it stands, run
# in a copy of the kit: a build line's block stands behind
# "<!-- build: NAME -->", an example's behind "<!-- example: NAME -->".
docs=$source/docs/callers.md
block() {  # block KIND NAME FILE: the fenced block behind "<!-- KIND: NAME -->"
    sh "$source/tests/doc_block.sh" "$docs" "$1" "$2" > "$3" || fail "docs/callers.md has no $1 $2"
}
built=$work/built
cp -r "$work/kit" "$built"
build() {  # build NAME: runs that block of build lines in the copy of the kit
    block build "$1" "$work/$1.sh"
    (cd "$built" && sh -e "$work/$1.sh") || fail "the build lines $1 fail"
}
ran() {  # ran PROGRAM: what it printed, run beside the DLL
    cp "$built/$1" "$built/$arch/bin/$1" && (cd "$built/$arch/bin" && wine "$1" 2>/dev/null | tr -d '\r')
}

build "import-$arch"
for library in libQorKmu01.a QorKmu01.lib; do
    [ -s "$built/$library" ] || fail "the import library lines made no $library"
done
block example c "$built/app.c"
build "c-$arch"
[ "$(ran app.exe)" = "QorKmu01 $text" ] || fail "the C example printed: $(ran app.exe)"
block example cpp "$built/app.cpp"
build "cpp-$arch"
# The prefix associates no program with .doc files (the tests that make
# one hold the lock that this test holds too).
[ "$(ran app.exe)" = "No program opens .doc files." ] || fail "the C++ example printed: $(ran app.exe)"
# The Microsoft ABI: no C runtime, kernel32's import library made by
# llvm-dlltool; also with an import library made from the shipped definition.
block example msvc "$built/app.c"
build "msvc-$arch"
[ "$(ran app.exe)" = "version 1, bad class path 1" ] || fail "the Microsoft-ABI example printed: $(ran app.exe)"
sed 's|'"$arch"'/lib/QorKmu01.lib|QorKmu01.lib|' "$work/msvc-$arch.sh" > "$work/msvc-made.sh"
(cd "$built" && sh -e "$work/msvc-made.sh") || fail "lld-link refuses the import library made from the definition"
[ "$(ran app.exe)" = "version 1, bad class path 1" ] || fail "the Microsoft-ABI example with the made library printed: $(ran app.exe)"
# C#: the example compiles with the shipped declarations (no .NET runtime
# runs under Wine here).
block example csharp "$built/App.cs"
build csharp
[ -s "$built/App.exe" ] || fail "mcs made no App.exe"
# Visual Basic: each example's calls and declarations against QorKmu01.bas.
for example in vb6 vba vb-path; do
    block example $example "$work/$example.vb"
    sh "$source/tests/check_bas.sh" "$work/kit/include/QorKmu01.bas" \
        "$source/include/QorKmu01.def" "$work/kit/include/QorKmu01.h" "$work/$example.vb" ||
        fail "the Visual Basic example $example"
done
rm -f "$bin/caller.exe" "$bin/caller-made.exe"

# The release archive: the same layout below a folder named for the
# version alone, where the other architecture's archive unpacks as well,
# with the sums of its files, which the documented line checks.
(cd "$build" && cpack -B "$work/pack" >/dev/null)
zip="$work/pack/QorKmu01-$version-$arch.zip"
if [ -f "$zip" ]; then
    listed=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)
    [ "$listed" = "$(printf '%s\n' "$layout" "$arch/SHA256SUMS" | sed "s|^|QorKmu01-$version/|" | LC_ALL=C sort)" ] ||
        fail "archive holds: $listed"
    mkdir "$work/unpacked"
    (cd "$work/unpacked" && cmake -E tar xf "$zip")
    block build sums "$work/sums.sh"
    (cd "$work/unpacked/QorKmu01-$version" && sh -e "$work/sums.sh" >/dev/null) ||
        fail "the archive's SHA256SUMS do not match its files"
    summed=$(sed 's/^[0-9a-f]*  //' "$work/unpacked/QorKmu01-$version/$arch/SHA256SUMS" | LC_ALL=C sort)
    [ "$summed" = "$(printf '%s\n' "$layout" | LC_ALL=C sort)" ] ||
        fail "$arch/SHA256SUMS names: $summed"
else
    fail "no $zip"
fi

if [ "$failures" -eq 0 ]; then
    echo "install layout, import libraries, declarations, caller and archive: ok"
fi
exit "$failures"
