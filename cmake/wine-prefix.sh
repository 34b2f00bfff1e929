#!/bin/sh
# Creates a Wine prefix for this project once: wine-prefix.sh PREFIX null|x11
# "null" gives windows without a display (Wine's null graphics driver); "x11" draws on $DISPLAY.
set -eu
WINEPREFIX="$1"
driver="${2:-null}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/wine-env.sh"
marker="$WINEPREFIX/.tarnel-ready-$driver"
[ -e "$marker" ] && exit 0

mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1 </dev/null || true
# a fresh prefix is still being written for a moment after wineboot returns
wineserver -w >/dev/null 2>&1 || true
reg_add() {
    wine reg add "$@" /f >/dev/null 2>&1 </dev/null || { sleep 2; wine reg add "$@" /f >/dev/null 2>&1 </dev/null; }
}
if [ "$driver" = null ]; then
    reg_add 'HKCU\Software\Wine\Drivers' /v Graphics /d null
fi
# "open" on a .txt needs its file type, as on Windows.
reg_add 'HKCR\.txt' /ve /d txtfile
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
touch "$marker"
