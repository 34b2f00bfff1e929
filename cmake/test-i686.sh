#!/bin/bash
# Runs the tests of a built 32-bit build under the emulated 32-bit Wine, through ctest:
#   cmake/test-i686.sh [BUILD_DIR] [CTEST ARGUMENTS...]     (BUILD_DIR defaults to build/i686)
# Sets the emulation up first when it is not there yet (cmake/wine32-setup.sh, in the folder the
# build names), then runs ctest in a 32-bit Wine prefix of the build tree, its Wine started
# beforehand and ended afterwards, on every way out (cmake/wine-server.sh). A run in which no
# test matches the arguments fails.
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
# one run at a time in a prefix: a second would end the first one's server
exec 9>"$build/.wine-test.lock"
if ! flock -n 9; then
    echo "test-i686.sh: waiting for another run of the tests of $build to end ..." >&2
    flock 9
fi
# Wine's background processes (its server, services, the desktop) write here.
log="$build/wine-background.log"

# (the lock stays with this script: a Wine left by a killed run must not hold it)
trap '"$here/wine-server.sh" stop "$WINEPREFIX" "$log" 9>&-' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
t0=$SECONDS
"$here/wine-server.sh" start "$WINEPREFIX" null "$log" 9>&-
echo "test-i686.sh: 32-bit Wine ready in $((SECONDS - t0)) s; the tests of $build:"
set +e
ctest --test-dir "$build" --output-on-failure --no-tests=error -j2 "$@" 9>&-
status=$?
set -e
exit $status
