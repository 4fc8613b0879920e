# Sourced by the shell tests that build against one architecture's tree
# (release_kit_test.sh, cmake_consumer_test.sh), with their arguments
# BUILD-DIR SOURCE-DIR x86|x64 and work_name set: gives build, source,
# arch and other (the other architecture), toolchain ARCH (its toolchain
# file), work (a fresh folder in the build tree, removed on exit), and fail
# (says FAILED and counts into failures).
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
arch=$3
case $arch in
    x86) other=x64 ;;
    x64) other=x86 ;;
    *) echo "usage: $0 BUILD-DIR SOURCE-DIR x86|x64" >&2; exit 2 ;;
esac
toolchain() {  # the toolchain file of an architecture
    case $1 in
        x86) echo "$source/cmake/i686-w64-mingw32.cmake" ;;
        x64) echo "$source/cmake/x86_64-w64-mingw32.cmake" ;;
    esac
}
work=$(mktemp -d "$build/$work_name.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
