#!/bin/bash
# Builds tarnel and every test for 64- and 32-bit Windows with warnings as errors, inspects
# both tarnel.exe, and runs the tests of both builds through ctest: the 64-bit ones under the
# system's Wine, the 32-bit ones under Debian's 32-bit Wine emulated by qemu-i386, which
# cmake/wine32-setup.sh sets up once in a folder of its own ($TARNEL_WINE32, by default
# ~/.cache/tarnel-wine32) while the programs build: this machine runs no 32-bit code itself.
#   ./test.sh [CTEST ARGUMENTS...]               both builds and all their tests
#   ./test.sh --i686-only [CTEST ARGUMENTS...]   the 32-bit build and its tests alone
# A build in which no test matches the arguments fails. Whatever way it ends (a failure, Ctrl-C),
# it ends what it started. Run as root on Debian 12; installs what is missing.
set -euo pipefail
cd "$(dirname "$0")"
arches="x86_64 i686"
if [ "${1:-}" = --i686-only ]; then
    arches="i686"
    shift
fi
cmake/install-deps.sh

wine32="${TARNEL_WINE32:-${HOME:-/root}/.cache/tarnel-wine32}"
# read by cmake/wine-env.sh: set, they would take the 64-bit tests to the 32-bit Wine
unset TARNEL_WINE32 TARNEL_WINE32_RECIPE
mkdir -p build

# Each step runs in a process group of its own, led by the process this script starts, so that
# every way out ends it by that id: Ctrl-C reaches this script alone (the steps have no terminal),
# and a background job would ignore it anyway. Started with job, ended with end_job.
running=()
lane_started=""
prefix64=""
job() {   # job VARIABLE COMMAND...: starts COMMAND in the background, its id in VARIABLE
    local var="$1"
    shift
    setsid "$@" </dev/null &
    printf -v "$var" %s $!
    running+=("$!")
}
# Whether a process of the group is still alive: ended ones can stay as zombies here.
group_alive() {
    cat /proc/[0-9]*/stat 2>/dev/null |
        awk -v group="$1" '{ sub(/^.*\) /, ""); if ($3 == group && $1 != "Z") found = 1 } END { exit !found }'
}
end_job() {
    local pid="$1" waited=0
    kill -TERM -- "-$pid" 2>/dev/null || true
    # the lane ends its Wine on the way out
    while group_alive "$pid" && [ $waited -lt 90 ]; do sleep 1; waited=$((waited + 1)); done
    ! group_alive "$pid" || kill -KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
# waits for a job; it is then no longer running
finish_job() {
    local pid="$1" rc=0 left=() p
    wait "$pid" || rc=$?
    for p in "${running[@]}"; do [ "$p" = "$pid" ] || left+=("$p"); done
    running=(${left[@]+"${left[@]}"})
    return $rc
}
finish() {
    local status=$? pid
    trap - EXIT HUP INT TERM
    for pid in ${running[@]+"${running[@]}"}; do end_job "$pid"; done
    if [ -n "$prefix64" ]; then
        cmake/wine-server.sh stop "$prefix64" build/x86_64/wine-background.log || true
    fi
    if [ -n "$lane_started" ]; then
        # in case the lane itself could not end its Wine
        TARNEL_WINE32_RECIPE="$(cmake/wine32-setup.sh --folder "$wine32")" \
            cmake/wine-server.sh stop "$PWD/build/i686/wine-test" build/i686/wine-background.log || true
    fi
    exit "$status"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

job setup cmake/wine32-setup.sh "$wine32" >build/wine32-setup.log 2>&1
for arch in $arches; do
    # given here, so that a setting left in the build's cache by hand cannot turn them off
    emulation=()
    [ "$arch" = x86_64 ] || emulation=(-DTARNEL_WINE32="$wine32")
    job step cmake -S . -B "build/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch-w64-mingw32.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTARNEL_WERROR=ON -DTARNEL_BUILD_TESTS=ON "${emulation[@]}" >/dev/null
    finish_job "$step"
    job step cmake --build "build/$arch" -j2
    finish_job "$step"
done
for arch in $arches; do
    cmake/inspect-exe.sh "$arch" "build/$arch"
done
if ! finish_job "$setup"; then
    cat build/wine32-setup.log >&2
    echo "test.sh: the emulated 32-bit Wine could not be set up" >&2
    exit 1
fi

status=0
lane_started=1
if [ "$arches" = i686 ]; then
    job lane cmake/test-i686.sh build/i686 "$@"
    finish_job "$lane" || status=$?
    lane_started=""
    exit $status
fi
# The 32-bit tests run beside the 64-bit ones: each lane has its own Wine server and desktop, so
# neither takes the other's input focus, and each runs its window tests one at a time.
echo "test.sh: the 32-bit tests run meanwhile; their output follows the 64-bit tests'"
job lane cmake/test-i686.sh build/i686 "$@" >build/i686-tests.log 2>&1

prefix64="$PWD/build/x86_64/wine-test"
# a failure here still waits for the 32-bit lane below, and shows its output
job step cmake/wine-server.sh start "$prefix64" null build/x86_64/wine-background.log
if finish_job "$step"; then
    job step ctest --test-dir build/x86_64 --output-on-failure --no-tests=error -j2 "$@"
    finish_job "$step" || status=$?
else
    status=1
fi
job step cmake/wine-server.sh stop "$prefix64" build/x86_64/wine-background.log
finish_job "$step" || true
prefix64=""
# Meanwhile, beside the 32-bit lane: two packings of the commit give the same bytes (left out
# when ctest is given arguments, to run chosen tests).
if [ $# -eq 0 ]; then
    job step cmake/check-reproducible.sh
    finish_job "$step" || status=1
fi

finish_job "$lane" || status=$?
lane_started=""
echo
echo "test.sh: the 32-bit tests, under the emulated 32-bit Wine:"
cat build/i686-tests.log
exit $status
