#!/bin/bash
# cmake/wine-server.sh stop ends what is left of Wine in a prefix, and nothing of another's:
#   wine_server_test.sh SOURCE_DIR
# A Wine server whose prefix was moved away (so that wineserver -k no longer reaches it) must
# be ended by stop, found by its environment; the server of a prefix whose path merely begins
# with the same path must be left running.
source "$(dirname "$0")/scripttest.sh" "$1"
server_of() {   # server_of PREFIX: the id of the Wine server with that WINEPREFIX, if any
    local exe pid
    for exe in $(find /proc/[0-9]*/exe -maxdepth 0 -lname '/usr/lib/wine/wineserver*' 2>/dev/null); do
        pid="${exe#/proc/}"
        pid="${pid%/exe}"
        if grep -qzxF -- "WINEPREFIX=$1" "/proc/$pid/environ" 2>/dev/null; then echo "$pid"; fi
    done
}
cleanup() {
    local pid
    for pid in $(server_of "$work/p") $(server_of "$work/p2"); do kill -KILL "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/p" "$work/p2"
WINEPREFIX="$work/p" wineserver -p </dev/null >/dev/null 2>&1
WINEPREFIX="$work/p2" wineserver -p </dev/null >/dev/null 2>&1
sleep 1
left="$(server_of "$work/p")"
other="$(server_of "$work/p2")"
[ -n "$left" ] && [ -n "$other" ] || { fail "the Wine servers of the test did not start"; exit 1; }
# a new folder in the prefix's place: its server is now one that wineserver -k does not reach
mv "$work/p" "$work/p-moved"
mkdir "$work/p"

"$source_dir/cmake/wine-server.sh" stop "$work/p" >/dev/null 2>&1
sleep 0.5
if [ -e "/proc/$left" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$left/status"; then
    fail "stop left the Wine of the prefix running"
fi
[ -e "/proc/$other" ] || fail "stop of $work/p ended the Wine of $work/p2"

finish
