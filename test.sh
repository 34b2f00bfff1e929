#!/bin/bash
# Builds tarnel and every test for 64- and 32-bit Windows with warnings as errors, inspects
# both tarnel.exe, and runs the tests of both builds through ctest: the 64-bit ones under the
# system's Wine, the 32-bit ones under Debian's 32-bit Wine emulated by qemu-i386, which
# cmake/wine32-setup.sh sets up once in a folder of its own ($TARNEL_WINE32, by default
# ~/.cache/tarnel-wine32) while the programs build: this machine runs no 32-bit code itself.
# A full run also checks that the commit packs to the same bytes twice (cmake/check-reproducible.sh).
#   ./test.sh [CTEST ARGUMENTS...]               both builds and all their tests
#   ./test.sh --i686-only [CTEST ARGUMENTS...]   the 32-bit build and its tests alone
# A build in which no test matches the arguments fails, and so do arguments that run no test.
# Whatever way it ends (a failure, Ctrl-C, even killed outright), it ends what it started.
# Run as root on Debian 12; installs what is missing.
set -euo pipefail
cd "$(dirname "$0")"
arches="x86_64 i686"
if [ "${1:-}" = --i686-only ]; then
    arches="i686"
    shift
fi
# ctest's options that list, show or print instead of testing run no test: a run with them would
# pass having tested nothing
for arg in "$@"; do
    case "$arg" in
        -N|--show-only|--show-only=*|--print-labels|--version|-version|/V|/version|-h|-H|--help*|-help*|/\?|/help)
            echo "test.sh: ctest's $arg runs no test; give it to ctest itself:" \
                 "ctest --test-dir build/x86_64 $arg" >&2
            exit 2 ;;
    esac
done
if [ "$arches" = i686 ]; then
    echo "test.sh: --i686-only: the 64-bit build's tests and the reproducibility check are left out"
elif [ $# -gt 0 ]; then
    echo "test.sh: tests chosen by ctest's arguments: the reproducibility check is left out"
fi
cmake/install-deps.sh 8>&-

wine32="${TARNEL_WINE32:-${HOME:-/root}/.cache/tarnel-wine32}"
# read by cmake/wine-env.sh: set, they would take the 64-bit tests to the 32-bit Wine
unset TARNEL_WINE32 TARNEL_WINE32_RECIPE
mkdir -p build
# One run at a time in a tree: a second would stop the first one's Wine. The guard below holds
# the lock too, until it has ended what this run started.
exec 7>build/.test.lock
if ! flock -n 7; then
    echo "test.sh: another run of test.sh is using this tree (build/): wait for it to end" >&2
    exit 1
fi

# Each step runs in a process group of its own, ended on every way out (cmake/steps.sh).
. cmake/steps.sh
steps_begin "$PWD/build/.test-run-steps.$$"
finish() {
    local status=$?
    trap - EXIT
    steps_end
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
    cmake/inspect-exe.sh "$arch" "build/$arch" 8>&-
done
if ! finish_job "$setup"; then
    cat build/wine32-setup.log >&2
    echo "test.sh: the emulated 32-bit Wine could not be set up" >&2
    exit 1
fi
recipe="$(cmake/wine32-setup.sh --folder "$wine32" 8>&-)"

# Wine cannot start a program now and then; cmake/wine-run.sh starts it again and says so.
restarted() {   # restarted BUILD: the test programs Wine had to start again in its last ctest run
    local log="$1/Testing/Temporary/LastTest.log" count
    [ -f "$log" ] || return 0
    count="$(grep -c "^wine-run.sh: Wine could not start .*: started again" "$log" || true)"
    [ "$count" -eq 0 ] ||
        echo "test.sh: $1: Wine could not start a test program $count times, and started it again" \
             "(cmake/wine-run.sh): see the lines \"started again\" in $log"
}

status=0
steps_wine "$PWD/build/i686/wine-test" build/i686/wine-background.log "$recipe"
if [ "$arches" = i686 ]; then
    job lane cmake/test-i686.sh build/i686 "$@"
    finish_job "$lane" || status=$?
    steps_unwine "$PWD/build/i686/wine-test"
    restarted build/i686
    exit $status
fi
# The 32-bit tests run beside the 64-bit ones: each lane has its own Wine server and desktop, so
# neither takes the other's input focus, and each runs its window tests one at a time.
echo "test.sh: the 32-bit tests run meanwhile; their output follows the 64-bit tests'"
job lane cmake/test-i686.sh build/i686 "$@" >build/i686-tests.log 2>&1

prefix64="$PWD/build/x86_64/wine-test"
steps_wine "$prefix64" build/x86_64/wine-background.log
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
steps_unwine "$prefix64"
restarted build/x86_64
# Meanwhile, beside the 32-bit lane: two packings of the commit give the same bytes (left out
# when ctest is given arguments, to run chosen tests). A release is made of a commit alone: a
# work tree with changes not committed is not packed, and the check says so.
if [ $# -eq 0 ]; then
    if [ -n "$(git status --porcelain 2>/dev/null)" ]; then
        echo "test.sh: the reproducibility check is left out: the work tree holds changes not committed" \
             "(git status), and a release is made of a commit alone"
    else
        job step cmake/check-reproducible.sh
        finish_job "$step" || status=1
    fi
fi

finish_job "$lane" || status=$?
steps_unwine "$PWD/build/i686/wine-test"
echo
echo "test.sh: the 32-bit tests, under the emulated 32-bit Wine:"
cat build/i686-tests.log
restarted build/i686
exit $status
