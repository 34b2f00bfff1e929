# Sourced after setting WINEPREFIX: the environment every Wine run of this project uses.
# With TARNEL_WINE32_RECIPE naming the folder that cmake/wine32-setup.sh made for its recipe
# (wine32-setup.sh --folder says which), wine, wineserver and wineboot are those of the emulated
# 32-bit Wine, for the programs of the 32-bit build.
# Chinese file names need a zh_CN.UTF-8 locale; Debian's C.utf8 serves for it, linked under LOCPATH.
export WINEPREFIX
if [ -n "${TARNEL_WINE32_RECIPE:-}" ]; then
    export PATH="$TARNEL_WINE32_RECIPE/bin:$PATH"
    export WINEARCH=win32
    unset WINELOADER WINESERVER WINELOADERNOEXEC
fi
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
TARNEL_LOCPATH="$(dirname "$WINEPREFIX")/locale"
if [ ! -e "$TARNEL_LOCPATH/zh_CN.UTF-8" ]; then
    mkdir -p "$TARNEL_LOCPATH"
    ln -sfn /usr/lib/locale/C.utf8 "$TARNEL_LOCPATH/zh_CN.UTF-8"
fi
export LOCPATH="$TARNEL_LOCPATH"
{ export LC_ALL=zh_CN.UTF-8; } 2>/dev/null
export LANG=zh_CN.UTF-8
