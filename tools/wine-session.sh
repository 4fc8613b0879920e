#!/bin/sh
# Runs a command inside a private Wine session: an X server (Xvfb), a fresh
# WINEPREFIX inside the build tree and a wineserver of its own, stopped at
# the end whatever the command did.
# Usage: tools/wine-session.sh BUILD-DIR COMMAND [ARG...]
set -eu
[ $# -ge 2 ] || { echo "usage: $0 BUILD-DIR COMMAND [ARG...]" >&2; exit 2; }

if [ -z "${QOR_IN_XVFB:-}" ]; then
    # The prefix must be made with a display: one made without it leaves the
    # first windowed program unable to create its window.
    QOR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" "$@"
fi

build=$(cd "$1" && pwd)
shift
export WINEPREFIX="$build/wineprefix" HOME="$build/home" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko prompts
rm -rf "$WINEPREFIX" "$HOME"
mkdir -p "$WINEPREFIX" "$HOME"

stop_server() { wineserver -k </dev/null >/dev/null 2>&1 || true; }
trap stop_server EXIT

# Order matters: a warm server first, then wineboot, so that its services
# inherit /dev/null; otherwise the first test starts them with its own pipes
# and the runner waits on them for ever.
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
# Without a window manager, destroying a managed window costs seconds.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1

status=0
"$@" || status=$?
stop_server
trap - EXIT
wineserver -w </dev/null >/dev/null 2>&1 || true
exit $status
