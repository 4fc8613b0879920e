#!/bin/sh
# Installs what is needed, builds both DLLs, fuzzes the text routines, and
# runs every test under Wine in three configurations: the 32-bit DLL on
# 32-bit Windows, the 32-bit DLL on 64-bit Windows (WOW64), the 64-bit DLL
# on 64-bit Windows, after two more builds of each architecture's library,
# tools and kit that must give the same bytes. Each runs in a fresh prefix
# of its own; a failing one does not stop the others, and the command fails
# if any did. Each also runs
# the tests of two-byte characters (label code_page_932) once more, under
# code page 932: Wine takes it from the locale ja_JP.UTF-8, in a prefix of
# their own.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
started=$(date +%s)
sh "$top/tools/setup.sh"
sh "$top/tools/build.sh"

summary=
status=0
echo "== reproducible builds"
begun=$(date +%s)
rc=0
for build in "build x86" "build-x64 x64"; do
    set -- $build
    sh "$top/tests/reproducible_build_test.sh" "$top" "$top/$1" "$2" || rc=$?
done
[ "$rc" -eq 0 ] && outcome=passed || { outcome="FAILED ($rc)"; status=1; }
summary="
   reproducible builds: $outcome in $(($(date +%s) - begun)) s"

# The text routines natively, under AddressSanitizer and UBSan, for a
# bounded time each.
sh "$top/tools/fuzz.sh" "${QOR_FUZZ_SECONDS:-15}"

for configuration in "build win32" "build win64" "build-x64 win64"; do
    set -- $configuration
    name="$1/, $2 prefix"
    echo "== tests: $name"
    begun=$(date +%s)
    rc=0
    QOR_WINEARCH=$2 sh "$top/tools/wine-session.sh" "$top/$1" \
        ctest --test-dir "$top/$1" --output-on-failure --timeout 300 -j "$(nproc)" || rc=$?
    mkdir -p "$top/$1/cp932"
    QOR_WINE_LOCALE=ja_JP.UTF-8 QOR_WINEARCH=$2 sh "$top/tools/wine-session.sh" "$top/$1/cp932" \
        ctest --test-dir "$top/$1" --output-on-failure --timeout 300 -L code_page_932 || rc=$?
    [ "$rc" -eq 0 ] && outcome=passed || { outcome="FAILED ($rc)"; status=1; }
    summary="$summary
   $name: $outcome in $(($(date +%s) - begun)) s"
done
echo "== $(($(date +%s) - started)) s in all:$summary"
exit $status
