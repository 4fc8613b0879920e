#!/bin/sh
# Builds and runs the benchmarks under Wine for both DLLs: the x86 one on
# 32-bit Windows, the x64 one on 64-bit Windows, each in one session:
# paste_bench (QorSendPasteToClass against its fixed waits; optionally the
# number of calls: sh tools/bench.sh 200), then export_bench (every other
# export beside the bare Win32 calls it makes, the DLL's size and load
# time; the rounds: QOR_BENCH_ROUNDS=60 sh tools/bench.sh). QOR_BENCH_ARCH
# (x86 or x64) runs one of them only.
# Each session has a prefix of its own (BUILD/bench-session), so that it
# neither wipes nor shares the tests' prefix when both run at once.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup.sh" >/dev/null
sh "$top/tools/build.sh" >/dev/null
status=0
for configuration in "x86 build win32" "x64 build-x64 win64"; do
    set -- $configuration "$@"
    arch=$1 build=$top/$2 prefix=$3
    shift 3
    [ -z "${QOR_BENCH_ARCH:-}" ] || [ "$QOR_BENCH_ARCH" = "$arch" ] || continue
    echo "== the $arch DLL ($prefix prefix)"
    mkdir -p "$build/bench-session"
    (cd "$build/bin" &&
     QOR_WINEARCH=$prefix sh "$top/tools/wine-session.sh" "$build/bench-session" sh -c '
        status=0
        wine paste_bench.exe "$@" || status=$?
        echo
        wine export_bench.exe ${QOR_BENCH_ROUNDS:-} || status=$?
        exit $status' bench "$@") || status=$?
    echo
done
exit $status
