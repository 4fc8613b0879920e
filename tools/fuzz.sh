#!/bin/sh
# Builds the native libFuzzer fuzzers of the text routines (tests/fuzz, clang
# with AddressSanitizer and UndefinedBehaviorSanitizer) into build-fuzz/ and
# runs each for a bounded time: sh tools/fuzz.sh [seconds per fuzzer, 20].
# Installs clang and its runtime first when they are missing (as root).
# Exits non-zero when a fuzzer crashes or reports a finding; the inputs are
# kept in build-fuzz/findings/<name>/. Inputs kept in
# tests/fuzz/regressions/<name>/ are run again before the fuzzing.
set -eu
export DEBIAN_FRONTEND=noninteractive
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=$top/build-fuzz
fuzzers="bounded_text registry_text class_path text_compare disabled_item"

missing=
for package in clang libclang-rt-dev cmake ninja-build; do
    dpkg -s "$package" >/dev/null 2>&1 || missing="$missing $package"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "fuzz.sh: missing packages:$missing (run as root to install them)" >&2
        exit 1
    fi
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
fi

cmake -S "$top/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build"

# Seeds, made once per corpus: class paths, numbers, a zero byte between two
# texts, and long runs around the 99-character cut and up to 64 KiB.
seed() {  # seed <file> <printf format> [<run character> <run length>]
    printf "$2" >"$1"
    if [ $# -gt 2 ]; then
        head -c "$4" /dev/zero | tr '\0' "$3" >>"$1"
    fi
}
for name in $fuzzers; do
    corpus=$build/corpus/$name
    mkdir -p "$corpus"
    if [ -z "$(ls -A "$corpus")" ]; then
        seed "$corpus/path" '\001\100\000\050\000\000\001WordFrame,DocArea,EditPane'
        seed "$corpus/empty-levels" '\200\377\377\377\377\377\003Top,,Edit,'
        seed "$corpus/numbers" ' -9223372036854775809\000+2147483648 Appl7'
        seed "$corpus/case" '\101\002\000\003\000\000\000C:\\Tools\\App.SMA\000c:\\tools\\app.sma'
        seed "$corpus/cut-99" '\301\143\000\143\000\000\001T,' c 98
        seed "$corpus/commas" '\001\377\377\377\377\000\001T,' , 5000
        seed "$corpus/long" '\002\000\000\000\001\001\000' x 66000
        # A disabled item as Word writes it: kind 1, "c:\a.wll", "A".
        seed "$corpus/item" '\001\000\000\000\022\000\000\000\004\000\000\000c\000:\000\\\000a\000.\000w\000l\000l\000\000\000A\000\000\000'
    fi
done

status=0
for name in $fuzzers; do
    fuzzer=$build/fuzz_$name
    findings=$build/findings/$name
    log=$build/fuzz_$name.log
    rm -rf "$findings"
    mkdir -p "$findings"
    regressions=$top/tests/fuzz/regressions/$name
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        if ! "$fuzzer" "$regressions"/* >"$build/regressions_$name.log" 2>&1; then
            echo "$name: a kept regression input fails (see $build/regressions_$name.log)"
            status=1
        fi
    fi
    rc=0
    "$fuzzer" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings/" \
        "$build/corpus/$name" >"$log" 2>&1 || rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    found=$(ls -A "$findings")
    if [ "$rc" -eq 0 ] && [ -z "$found" ]; then
        echo "$name: ${runs:-?} executions, nothing found"
    else
        echo "$name: ${runs:-?} executions, FOUND (exit $rc): $found (log: $log)"
        grep -m 3 -E 'check failed|ERROR: |runtime error' "$log" || true
        status=1
    fi
done
exit $status
