#!/bin/sh
# Runs a command inside a private Wine session: an X server (Xvfb), a fresh
# WINEPREFIX inside the build tree and a wineserver of its own, all stopped
# at the end whatever the command did.
# Usage: [QOR_WINEARCH=win32|win64] [QOR_WINE_LOCALE=LOCALE]
#        tools/wine-session.sh BUILD-DIR COMMAND [ARG...]
# The prefix is 32-bit Windows (win32, the default) or 64-bit Windows with
# WOW64 (win64): BUILD-DIR/wineprefix-win32 or BUILD-DIR/wineprefix-win64.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 BUILD-DIR COMMAND [ARG...]" >&2; exit 2; }

build=$(cd "$1" && pwd)
shift
arch=${QOR_WINEARCH:-win32}
case $arch in
    win32|win64) ;;
    *) echo "$0: QOR_WINEARCH is win32 or win64, not $arch" >&2; exit 2 ;;
esac
# With wine64 installed, a prefix is 64-bit unless it is told otherwise.
export WINEARCH=$arch WINEPREFIX="$build/wineprefix-$arch" HOME="$build/home-$arch"
export WINEDEBUG=-all
# Wine maps file names through the Unix locale: without one (a stock
# container sets none) names that leave ASCII cannot be made at all. It
# also takes the ANSI code page from it: C.UTF-8, in every Debian, gives
# 1252. QOR_WINE_LOCALE runs a session under another one (ja_JP.UTF-8: 932).
export LC_ALL="${QOR_WINE_LOCALE:-C.UTF-8}"
unset LANGUAGE
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko prompts
rm -rf "$WINEPREFIX" "$HOME"
mkdir -p "$WINEPREFIX" "$HOME"

stop_server() { wineserver -k </dev/null >/dev/null 2>&1 || true; }
xvfb=
finish() {
    stop_server
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; } || true
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# An X server of the session's own, and it must be there before the prefix
# is made: a prefix made without a display leaves the first windowed program
# unable to create its window. Xvfb takes the first display number that no
# X server on the machine holds, in this root or in another one (it tries to
# listen on each in turn); xvfb-run -a looks only at the lock files of this
# root's /tmp, and two sessions started at once pick the same number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
    3>"$HOME/display" </dev/null >"$HOME/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until grep -q '^[0-9][0-9]*$' "$HOME/display" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "$0: Xvfb did not start:" >&2
        cat "$HOME/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
export DISPLAY=":$(cat "$HOME/display")"
unset XAUTHORITY

# Order matters: a warm server first, then wineboot, so that its services
# inherit /dev/null; otherwise the first test starts them with its own pipes
# and the runner waits on them for ever.
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
# Without a window manager, destroying a managed window costs seconds.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
# A program that crashes prints its backtrace and exits (code 5): without
# this, the debugger's dialog waits on the hidden display for ever.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1

# The desktop (explorer.exe) closes a second after its last other user has
# gone, and the next program that needs it starts it again with that
# program's own pipes, on which the runner then waits (a test that passed in
# milliseconds took 14 s, or timed out). A program that sits on the desktop
# for the whole session keeps it open: cmd waiting on a pipe that nothing
# writes, until the server is stopped.
mkfifo "$HOME/desktop-hold"
wine cmd.exe /c pause <"$HOME/desktop-hold" >/dev/null 2>&1 &
exec 9>"$HOME/desktop-hold"

status=0
"$@" || status=$?
stop_server
exec 9>&-
wineserver -w </dev/null >/dev/null 2>&1 || true
exit $status
