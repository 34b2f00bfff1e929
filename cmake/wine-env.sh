# Sourced after setting WINEPREFIX: the environment every Wine run of this project uses.
# With TARNEL_WINE32_RECIPE naming the folder that cmake/wine32-setup.sh made for its recipe
# (wine32-setup.sh --folder says which), wine, wineserver and wineboot are those of the emulated
# 32-bit Wine, for the programs of the 32-bit build; else Debian's 64-bit Wine, through
# cmake/wine-layout/, which starts it with an address space it can always lay out.
# Chinese file names need a zh_CN.UTF-8 locale; Debian's C.utf8 serves for it, linked under LOCPATH.
# The caller's $here is the folder of this file, else it is cmake/ of the current folder.
export WINEPREFIX
if [ -n "${TARNEL_WINE32_RECIPE:-}" ]; then
    export PATH="$TARNEL_WINE32_RECIPE/bin:$PATH"
    export WINEARCH=win32
    unset WINELOADER WINESERVER WINELOADERNOEXEC
else
    tarnel_layout="$(cd "${here:-cmake}/wine-layout" && pwd)" ||
        { echo "wine-env.sh: no wine-layout/ in ${here:-cmake}" >&2; exit 1; }
    # first in PATH, once, and no other tree's before it
    PATH="$(printf '%s' "$PATH" | tr ':' '\n' | grep -v '/wine-layout/\{0,1\}$' | paste -sd: -)"
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        export PATH="$tarnel_layout:$PATH"
    else
        # a container may refuse the setting (seccomp): Wine then runs as it is
        echo "wine-env.sh: this system refuses setarch -R; Wine runs with its address space" \
             "randomised, and may now and then fail to start a program" >&2
        export PATH
    fi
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

# The longest that one step of making a prefix or starting its Wine may take (seconds): a stuck
# Wine stops the run there, saying which step, rather than hanging it. The emulated Wine starts
# about ten times slower, and far slower again on a busy machine; a slower machine can raise it.
if [ -z "${TARNEL_WINE_STEP_LIMIT:-}" ]; then
    TARNEL_WINE_STEP_LIMIT=300
    [ -z "${TARNEL_WINE32_RECIPE:-}" ] || TARNEL_WINE_STEP_LIMIT=1200
fi
export TARNEL_WINE_STEP_LIMIT

# wine_step WHAT OUTPUT COMMAND...: runs one such step, its input from /dev/null and its output
# appended to the file OUTPUT ("-": standard output kept, errors dropped); if it does not end in
# time, ends it, says which step stopped and exits the calling script. It stays in the caller's
# process group (--foreground), so that Ctrl-C reaches it as well.
wine_step() {
    local what="$1" out="$2" rc=0
    shift 2
    if [ "$out" = - ]; then
        timeout --foreground -k 10 "$TARNEL_WINE_STEP_LIMIT" "$@" </dev/null 2>/dev/null || rc=$?
    else
        timeout --foreground -k 10 "$TARNEL_WINE_STEP_LIMIT" "$@" </dev/null >>"$out" 2>&1 || rc=$?
    fi
    if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
        echo "${0##*/}: $what in $WINEPREFIX did not end within $TARNEL_WINE_STEP_LIMIT s" \
             "(TARNEL_WINE_STEP_LIMIT): Wine is stuck; stopping" >&2
        exit 124
    fi
    return "$rc"
}
