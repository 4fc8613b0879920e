#!/bin/sh
# Installs everything the build and the tests need on a fresh Debian machine.
# Run as root. Safe to run again: apt skips what is already there.
set -eu
export DEBIAN_FRONTEND=noninteractive

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi
apt-get update -q
apt-get install -y -q --no-install-recommends \
    ca-certificates cmake make ninja-build \
    g++-mingw-w64-i686 binutils-mingw-w64-i686 \
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 \
    wine wine32:i386 wine64 xvfb \
    googletest \
    clang libclang-rt-dev lld llvm \
    mono-mcs \
    golang-go \
    locales

# Wine takes the ANSI code page from the locale it runs in: the tests of
# code page 932 (two-byte characters) run under ja_JP.UTF-8, which must be
# generated for file names beyond ASCII to work there.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
    localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
fi
