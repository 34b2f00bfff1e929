#!/bin/bash
# Starts and stops the Wine of one prefix around a run of Windows programs (tests, benchmarks):
#   wine-server.sh start PREFIX null|x11|x11-own-frames [LOG]
#   wine-server.sh stop PREFIX [LOG]
# start makes the prefix when needed (cmake/wine-prefix.sh), ends a Wine left in it by a run
# that was killed (it would serve this run with its old settings), then starts its Wine server
# and services. The first Wine program starts those and they keep the output they were given:
# on the pipe of a caller (ctest's, say) they would hold it open, so they are started here,
# detached, writing to LOG (default /dev/null). stop ends the server and then, by process id,
# every process of this Wine that is still running in the prefix. With TARNEL_WINE32_RECIPE set,
# the prefix is one of the emulated 32-bit Wine's (cmake/wine-env.sh). One run at a time in a
# prefix: a second would end the first one's server.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ $# -ge 2 ] || { sed -n '3,4s/^#  //p' "$0" >&2; exit 2; }
action="$1"
[ "$action" = start ] || [ -d "$2" ] || exit 0   # nothing runs in a prefix that is not there
WINEPREFIX="$(mkdir -p "$2" && cd "$2" && pwd)"
shift 2
driver=null
if [ "$action" = start ]; then
    [ $# -ge 1 ] || { echo "wine-server.sh: start needs the graphics driver" >&2; exit 2; }
    driver="$1"
    shift
fi
log="${1:-/dev/null}"
. "$here/wine-env.sh"

# The processes of this Wine that run in the prefix: Debian's Wine programs, or the emulator
# that runs the emulated ones, with this WINEPREFIX in their environment.
prefix_processes() {
    local programs="/usr/lib/wine/*" exe pid
    [ -z "${TARNEL_WINE32_RECIPE:-}" ] || programs="$TARNEL_WINE32_RECIPE/qemu-i386-static"
    for exe in $(find /proc/[0-9]*/exe -maxdepth 0 -lname "$programs" 2>/dev/null); do
        pid="${exe#/proc/}"
        pid="${pid%/exe}"
        # read whole by grep: a pipe into grep -q would fail (and the match be lost) when grep
        # ends before the environment is written
        if grep -qzxF -- "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null; then echo "$pid"; fi
    done
    return 0
}

stop() {
    local pids
    # bounded, and never stopping here: whatever is left is ended below
    timeout -k 10 60 wineserver -k </dev/null >>"$log" 2>&1 || true
    timeout -k 10 60 wineserver -w </dev/null >>"$log" 2>&1 || true
    pids="$(prefix_processes)"
    [ -n "$pids" ] || return 0
    echo "wine-server.sh: ending what is left of Wine in $WINEPREFIX:" $pids >&2
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null || true
    sleep 2
    pids="$(prefix_processes)"
    # shellcheck disable=SC2086
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
}

case "$action" in
    start)
        stop
        "$here/wine-prefix.sh" "$WINEPREFIX" "$driver"
        # -p: the server stays until stop, not ending between two programs
        wine_step "wineserver -p" "$log" wineserver -p || true
        wine_step "wine cmd /c exit" "$log" wine cmd /c exit || true
        ;;
    stop)
        stop
        ;;
    *)
        echo "wine-server.sh: start or stop, not $action" >&2
        exit 2
        ;;
esac
