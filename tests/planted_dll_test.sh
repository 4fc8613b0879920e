#!/bin/sh
# A version.dll planted in the host program's folder never serves
# QorKmu01.dll: with Windows' search order for a DLL that is not a known DLL
# (the program's folder first), the version export still answers, none of
# the planted functions is called, and loading the DLL loads the planted one
# no more than loading user32.dll alone does (Wine's user32 imports
# version.dll itself; Windows' user32 is a known DLL and does not). A plain
# load of "version.dll" in the same setting does get the planted one, which
# shows that the setting takes effect.
# Usage: planted_dll_test.sh BUILD-DIR
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d "$build/planted.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
probe() { (cd "$work" && wine planted_probe.exe "$@" 2>/dev/null | tr -d '\r'); }
marks() { (cd "$work" && ls planted.* 2>/dev/null | tr '\n' ' '); }

cp "$build/bin/QorKmu01.dll" "$build/bin/planted_probe.exe" \
   "$build/bin/fixtures/ver_word97.exe" "$build/bin/fixtures/ver_2002.exe" "$work/"
cp "$build/bin/planted/version.dll" "$work/version.dll"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}version=n,b"

ran=$(probe ver_word97.exe ver_2002.exe)
[ "$ran" = "ver_word97.exe 8
ver_2002.exe 2002" ] || fail "the version export answered: $ran"
[ ! -e "$work/planted.called" ] || fail "the planted version.dll served the version export"
with_library=$(marks)
rm -f "$work"/planted.*

ran=$(probe --user32)
[ "$ran" = "user32: loaded" ] || fail "the user32 control printed: $ran"
user32_alone=$(marks)
rm -f "$work"/planted.*
[ "$with_library" = "$user32_alone" ] ||
    fail "loading QorKmu01.dll left marks '$with_library', user32 alone '$user32_alone'"

ran=$(probe --plain)
[ "$ran" = "plain load: size 0" ] || fail "the plain load printed: $ran"
[ -e "$work/planted.called" ] || fail "a plain load did not get the planted DLL: the test proves nothing"

if [ "$failures" -eq 0 ]; then
    echo "planted version.dll: never serves QorKmu01.dll (marks with the DLL: '$with_library'," \
         "user32 alone: '$user32_alone'): ok"
fi
exit "$failures"
