#!/bin/sh
# The Go caller of docs/callers.md as it stands: its build lines for x86
# and x64 (the standard library alone, no cgo), each program run under Wine
# beside the DLL of its bitness (this build's, or the other architecture's
# from bin/peer/) wherever the prefix runs it, and its output held to the
# one the page shows, but for the prefix's language and folder.
# Go is required: a machine without it fails here (tools/setup.sh installs
# Debian's golang-go).
# Usage: go_caller_test.sh BUILD-DIR SOURCE-DIR x86|x64
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
arch=$3
case $arch in
    x86|x64) ;;
    *) echo "usage: $0 BUILD-DIR SOURCE-DIR x86|x64" >&2; exit 2 ;;
esac
if ! command -v go >/dev/null 2>&1; then
    echo "FAILED: no go on the PATH: tools/setup.sh installs Debian's golang-go"
    exit 1
fi
work=$(mktemp -d "$build/go-caller.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
block() {  # block KIND NAME FILE: the fenced block behind "<!-- KIND: NAME -->"
    sh "$source/tests/doc_block.sh" "$source/docs/callers.md" "$1" "$2" > "$3" ||
        fail "docs/callers.md has no $1 $2"
}
# The prefix's own language and application-data folder stand as words.
normal() {
    sed -e 's/^\(QorGetWindowsLanguage: 0\) "[A-Za-z]*"$/\1 LANGUAGE/' \
        -e 's/^\(QorGetUserDataPathA, 260 bytes: 0\) [A-Za-z]:\\.*\\$/\1 FOLDER/'
}
major=$(sed -n 's/^#define QORKMU01_VERSION_MAJOR *\([0-9]*\).*/\1/p' "$source/include/QorKmu01.h")
block example go-output "$work/shown"
expected=$(sed "s/^QorGetTrueVersion: [0-9]*$/QorGetTrueVersion: $major/" "$work/shown" | normal)

for a in x86 x64; do
    folder=$work/$a
    mkdir "$folder"
    block example go "$folder/app.go"
    block build "go-$a" "$folder/build.sh"
    (cd "$folder" && sh -e build.sh) || { fail "the build line go-$a fails"; continue; }
    format=$(x86_64-w64-mingw32-objdump -f "$folder/app.exe" | sed -n 's/^.*file format //p')
    case $a in
        x86) [ "$format" = pei-i386 ] || fail "the go-x86 line made a $format program" ;;
        x64) [ "$format" = pei-x86-64 ] || fail "the go-x64 line made a $format program" ;;
    esac
    if [ "$a" = "$arch" ]; then
        cp "$build/bin/QorKmu01.dll" "$folder/"
    else
        cp "$build/bin/peer/QorKmu01.dll" "$folder/"
    fi
    # 32-bit Windows runs no 64-bit program.
    if [ "$a" = x86 ] || [ "${WINEARCH:-win32}" = win64 ]; then
        ran=$(cd "$folder" && wine app.exe 2>&1 | tr -d '\r')
        [ "$(printf '%s\n' "$ran" | normal)" = "$expected" ] ||
            fail "the $a Go example printed: $ran"
    fi
done

if [ "$failures" -eq 0 ]; then
    echo "the Go example of docs/callers.md: built for x86 and x64, ran as shown: ok"
fi
exit "$failures"
