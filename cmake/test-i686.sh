#!/bin/bash
# Runs the tests of a built 32-bit build under the emulated 32-bit Wine, through ctest:
#   cmake/test-i686.sh [BUILD_DIR] [CTEST ARGUMENTS...]     (BUILD_DIR defaults to build/i686)
# Sets the emulation up first when it is not there yet (cmake/wine32-setup.sh, in the folder the
# build names), then runs ctest in a 32-bit Wine prefix of the build tree, its Wine server
# started beforehand with its output on a log, and ended afterwards, with every process of the
# emulated Wine in that prefix that is left.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="build/i686"
if [ $# -gt 0 ] && [ -d "$1" ]; then
    build="$1"
    shift
fi
build="$(cd "$build" && pwd)"
base="$(sed -n 's/^TARNEL_WINE32:PATH=//p' "$build/CMakeCache.txt")"
[ -n "$base" ] || { echo "test-i686.sh: $build is not a 32-bit build" >&2; exit 2; }
"$here/wine32-setup.sh" "$base"
TARNEL_WINE32_RECIPE="$("$here/wine32-setup.sh" --folder "$base")"
export TARNEL_WINE32_RECIPE

WINEPREFIX="$build/wine-test"
. "$here/wine-env.sh"
# one run at a time in a prefix: a second would end the first one's server
exec 9>"$build/.wine-test.lock"
if ! flock -n 9; then
    echo "test-i686.sh: waiting for another run of the tests of $build to end ..." >&2
    flock 9
fi
# Wine's background processes (its server, services, the desktop) keep the output they were
# started with: on ctest's pipe they would hold the run open, so they write to a log.
log="$build/wine-background.log"
qemu="$TARNEL_WINE32_RECIPE/qemu-i386-static"

# Processes of the emulated Wine in this prefix: qemu running with this WINEPREFIX.
prefix_processes() {
    local dir pid
    for dir in /proc/[0-9]*; do
        pid="${dir#/proc/}"
        [ "$(readlink "$dir/exe" 2>/dev/null)" = "$qemu" ] || continue
        tr '\0' '\n' <"$dir/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
    return 0
}

end_wine() {
    timeout 60 wineserver -k </dev/null >>"$log" 2>&1 || true
    timeout 60 wineserver -w </dev/null >>"$log" 2>&1 || true
    local pids
    pids="$(prefix_processes)"
    if [ -n "$pids" ]; then
        echo "test-i686.sh: ending processes left in the 32-bit prefix:" $pids >&2
        # shellcheck disable=SC2086
        kill -TERM $pids 2>/dev/null || true
        sleep 2
        pids="$(prefix_processes)"
        # shellcheck disable=SC2086
        [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    fi
}
trap end_wine EXIT

# a server left by a run that was killed would serve this one with its old settings
end_wine
# (the lock stays with this script: a server left by a killed run must not hold it)
t0=$SECONDS
"$here/wine-prefix.sh" "$WINEPREFIX" null 9>&-
wineserver -p </dev/null >>"$log" 2>&1 9>&- || true
wine cmd /c exit </dev/null >>"$log" 2>&1 9>&- || true
echo "test-i686.sh: 32-bit Wine ready in $((SECONDS - t0)) s; the tests of $build:"
set +e
ctest --test-dir "$build" --output-on-failure -j2 "$@" 9>&-
status=$?
set -e
exit $status
