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
if [ "$driver" = null ]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 </dev/null
fi
# "open" on a .txt needs its file type, as on Windows.
wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1 </dev/null
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
touch "$marker"
