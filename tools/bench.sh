#!/bin/sh
# Builds and runs the benchmarks under Wine, in one session: paste_bench
# (QorSendPasteToClass against its fixed waits; optionally the number of
# calls: sh tools/bench.sh 200), then export_bench (every other export
# beside the bare Win32 calls it makes, the DLL's size and load time; the
# rounds: QOR_BENCH_ROUNDS=60 sh tools/bench.sh).
# The session has a prefix of its own (build/bench-session), so that it
# neither wipes nor shares the tests' prefix when both run at once.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sh "$top/tools/setup.sh" >/dev/null
sh "$top/tools/build.sh" >/dev/null
mkdir -p "$top/build/bench-session"
cd "$top/build/bin"
sh "$top/tools/wine-session.sh" "$top/build/bench-session" sh -c '
    status=0
    wine paste_bench.exe "$@" || status=$?
    echo
    wine export_bench.exe ${QOR_BENCH_ROUNDS:-} || status=$?
    exit $status' bench "$@"
