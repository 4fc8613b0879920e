#!/bin/sh
# A caller's CMake project takes QorKmu01 each way a user does: the
# installed package (find_package), a subproject (add_subdirectory,
# FetchContent), and the package as docs/callers.md shows it, with its
# command line, through a toolchain file that keeps packages inside its root
# (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY, as this project's own do). Each
# is configured afresh, built with mingw, and run under Wine with the DLL
# copied beside it from QorKmu01::QorKmu01's location.
# The package serves the architecture of the caller's toolchain: a kit of
# this build's architecture turns a project of the other away (a kit of
# both, as the two release archives unpack, is release_kit_test.sh's).
# Usage: cmake_consumer_test.sh BUILD-DIR SOURCE-DIR x86|x64
set -eu
work_name=consumer
. "$(dirname "$0")/arch_test_frame.sh"

text=$(sed -n 's/^#define QORKMU01_VERSION_TEXT *"\(.*\)"/\1/p' "$source/include/QorKmu01.h")

# consume NAME ARCH WAY KIT: configures and builds the caller; prints the
# log's tail on failure.
consume() {
    if ! cmake -S "$source/tests/consumer" -B "$work/$1" -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$2")" \
           -DCMAKE_BUILD_TYPE=Release -DQORKMU01_WAY="$3" -DQORKMU01_SOURCE="$source" \
           -DQorKmu01_DIR="$4/lib/cmake/QorKmu01" --no-warn-unused-cli >"$work/$1.log" 2>&1 ||
       ! cmake --build "$work/$1" -j 4 >>"$work/$1.log" 2>&1; then
        fail "$1: the caller's project does not build:"
        tail -n 20 "$work/$1.log"
        return 1
    fi
}
# runs NAME: the caller's answer under Wine.
runs() {
    ran=$(cd "$work/$1" && wine app.exe 2>/dev/null | tr -d '\r')
    [ "$ran" = "version 1, bad class path 1" ] || fail "$1: the caller printed: $ran"
}

cmake --install "$build" --prefix "$work/kit" >/dev/null
for way in package subdirectory fetch; do
    consume "$way" "$arch" "$way" "$work/kit" && runs "$way"
done

# The package as docs/callers.md gives it, in a folder laid out as it says:
# its CMake lines and C example in app/, the kit in kit/, a toolchain file
# of this architecture; built by its command line as it stands. The
# toolchain keeps packages inside its root, so the kit in CMAKE_PREFIX_PATH
# is not found: the reason the documented line names QorKmu01_DIR. Then the
# other way it gives, the kit among the toolchain's roots.
documented=$work/documented
mkdir -p "$documented/app"
cp -r "$work/kit" "$documented/kit"
printf 'include("%s")\n' "$(toolchain "$arch")" > "$documented/toolchain.cmake"
doc_block() { sh "$source/tests/doc_block.sh" "$source/docs/callers.md" "$@"; }
# documented_runs NAME: the program a documented build made, run.
documented_runs() {
    ran=$(cd "$documented/$1" && wine app.exe 2>/dev/null | tr -d '\r')
    [ "$ran" = "QorKmu01 $text" ] || fail "the documented project ($1) printed: $ran"
}
if doc_block example cmake > "$documented/app/CMakeLists.txt" &&
   doc_block example c > "$documented/app/app.c" &&
   doc_block build cmake > "$work/cmake-lines.sh"; then
    if (cd "$documented" && cmake -S app -B prefix-path -DCMAKE_TOOLCHAIN_FILE="$PWD/toolchain.cmake" \
            -DCMAKE_PREFIX_PATH="$PWD/kit") >"$work/prefix-path.log" 2>&1; then
        fail "the toolchain finds the kit through CMAKE_PREFIX_PATH: it does not keep packages in its root"
    fi
    if (cd "$documented" && sh -e "$work/cmake-lines.sh") >"$work/documented.log" 2>&1; then
        documented_runs build
    else
        fail "the documented CMake lines do not build:"; tail -n 20 "$work/documented.log"
    fi
    # The kit among the toolchain's roots: the same line without QorKmu01_DIR.
    doc_block example cmake-root >> "$documented/toolchain.cmake" &&
    sed 's/ -DQorKmu01_DIR="[^"]*"//; s/ build\( \|$\)/ build-root\1/g' "$work/cmake-lines.sh" \
        > "$work/cmake-root.sh" || fail "docs/callers.md has no cmake-root lines"
    if (cd "$documented" && sh -e "$work/cmake-root.sh") >"$work/documented-root.log" 2>&1; then
        documented_runs build-root
    else
        fail "the kit among the toolchain's roots is not found:"; tail -n 20 "$work/documented-root.log"
    fi
else
    fail "docs/callers.md lacks the CMake example, the C example or the CMake build lines"
fi

# A kit of one architecture: a project of the other is turned away.
if cmake -S "$source/tests/consumer" -B "$work/turned-away" \
       -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$other")" -DQORKMU01_WAY=package \
       -DQorKmu01_DIR="$work/kit/lib/cmake/QorKmu01" >"$work/turned-away.log" 2>&1; then
    fail "a project for $other found a kit that holds only $arch"
elif ! tr -s ' \n' '  ' <"$work/turned-away.log" | grep -q "holds no $other QorKmu01.dll"; then
    fail "a project for $other was turned away without the reason:"
    tail -n 10 "$work/turned-away.log"
fi

if [ "$failures" -eq 0 ]; then
    echo "find_package, add_subdirectory, FetchContent: built and ran; $other turned away" \
        "from an $arch kit: ok"
fi
exit "$failures"
