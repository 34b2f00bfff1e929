#!/bin/sh
# Creates a Wine prefix for this project once: wine-prefix.sh PREFIX null|x11|x11-own-frames
# "null" gives windows without a display (Wine's null graphics driver); "x11" draws on $DISPLAY,
# framed by the desktop's window manager; "x11-own-frames" draws on $DISPLAY with Wine drawing,
# moving and sizing the frames itself, as Windows does, so injected input can drag a frame.
# Each step is bounded (TARNEL_WINE_STEP_LIMIT, cmake/wine-env.sh): a stuck Wine stops it.
set -eu
WINEPREFIX="$1"
driver="${2:-null}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/wine-env.sh"
marker="$WINEPREFIX/.tarnel-ready-$driver"
[ -e "$marker" ] && exit 0

mkdir -p "$WINEPREFIX"
wine_step "wineboot --init" /dev/null wineboot --init || true
# a fresh prefix is still being written for a moment after wineboot returns
wine_step "wineserver -w" /dev/null wineserver -w || true
reg_add() {
    wine_step "wine reg add $*" /dev/null wine reg add "$@" /f ||
        { sleep 2; wine_step "wine reg add $*" /dev/null wine reg add "$@" /f; }
}
if [ "$driver" = null ]; then
    reg_add 'HKCU\Software\Wine\Drivers' /v Graphics /d null
fi
if [ "$driver" != null ] && [ -e /usr/share/wine/fonts/marlett.ttf ]; then
    # the glyphs of caption buttons and scroll arrows; this Wine does not find its own copy
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
if [ "$driver" = x11-own-frames ]; then
    reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
    reg_add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N
fi
# "open" on a .txt needs its file type, as on Windows.
reg_add 'HKCR\.txt' /ve /d txtfile
wine_step "wineserver -k" /dev/null wineserver -k || true
wine_step "wineserver -w" /dev/null wineserver -w || true

# Remembered as ready only once it works, so that a set-up that failed is done again next time:
# a program runs in it, and a fresh Wine server reads every setting back from its registry.
fail() {
    echo "wine-prefix.sh: the Wine prefix $WINEPREFIX is not ready: $*" >&2
    wine_step "wineserver -k" /dev/null wineserver -k || true
    exit 1
}
wine_step "wine cmd /c exit" /dev/null wine cmd /c exit || fail "a program does not run in it"
expect() {
    data="$1"
    shift
    answer="$(wine_step "wine reg query $*" - wine reg query "$@")" || [ $? -ne 124 ] || exit 124
    # the value's name comes in the ANSI code page, which a UTF-8 sed cannot read past
    got="$(printf '%s\n' "$answer" | tr -d '\r' | LC_ALL=C sed -n 's/.*REG_SZ[[:space:]]*//p')"
    [ "$got" = "$data" ] || fail "$* is \"$got\", not \"$data\""
}
if [ "$driver" = null ]; then
    expect null 'HKCU\Software\Wine\Drivers' /v Graphics
fi
if [ "$driver" = x11-own-frames ]; then
    expect N 'HKCU\Software\Wine\X11 Driver' /v Managed
    expect N 'HKCU\Software\Wine\X11 Driver' /v Decorated
fi
expect txtfile 'HKCR\.txt' /ve
wine_step "wineserver -k" /dev/null wineserver -k || true
wine_step "wineserver -w" /dev/null wineserver -w || true
touch "$marker"
