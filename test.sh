#!/bin/bash
# Builds tarnel and every test for 64- and 32-bit Windows with warnings as errors, inspects
# both tarnel.exe, and runs the tests of both builds through ctest: the 64-bit ones under the
# system's Wine, the 32-bit ones under Debian's 32-bit Wine emulated by qemu-i386, which
# cmake/wine32-setup.sh sets up once in a folder of its own ($TARNEL_WINE32, by default
# ~/.cache/tarnel-wine32) while the programs build: this machine runs no 32-bit code itself.
#   ./test.sh [CTEST ARGUMENTS...]               both builds and all their tests
#   ./test.sh --i686-only [CTEST ARGUMENTS...]   the 32-bit build and its tests alone
# Run as root on Debian 12; installs what is missing.
set -euo pipefail
cd "$(dirname "$0")"
arches="x86_64 i686"
if [ "${1:-}" = --i686-only ]; then
    arches="i686"
    shift
fi
cmake/install-deps.sh

wine32="${TARNEL_WINE32:-${HOME:-/root}/.cache/tarnel-wine32}"
# read by cmake/wine-env.sh: set, it would take the 64-bit tests to the 32-bit Wine
unset TARNEL_WINE32
mkdir -p build
cmake/wine32-setup.sh "$wine32" >build/wine32-setup.log 2>&1 &
setup=$!

for arch in $arches; do
    # given here, so that a setting left in the build's cache by hand cannot turn them off
    emulation=()
    [ "$arch" = x86_64 ] || emulation=(-DTARNEL_WINE32="$wine32")
    cmake -S . -B "build/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch-w64-mingw32.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DTARNEL_WERROR=ON -DTARNEL_BUILD_TESTS=ON "${emulation[@]}" >/dev/null
    cmake --build "build/$arch" -j2
done
for arch in $arches; do
    cmake/inspect-exe.sh "$arch" "build/$arch"
done
if ! wait "$setup"; then
    cat build/wine32-setup.log >&2
    echo "test.sh: the emulated 32-bit Wine could not be set up" >&2
    exit 1
fi

status=0
if [ "$arches" = i686 ]; then
    cmake/test-i686.sh build/i686 "$@" || status=$?
    exit $status
fi
# The 32-bit tests run beside the 64-bit ones: each lane has its own Wine server and desktop, so
# neither takes the other's input focus, and each runs its window tests one at a time.
echo "test.sh: the 32-bit tests run meanwhile; their output follows the 64-bit tests'"
cmake/test-i686.sh build/i686 "$@" >build/i686-tests.log 2>&1 </dev/null &
lane=$!

WINEPREFIX="$PWD/build/x86_64/wine-test"
# a failure here still waits for the 32-bit lane below, and shows its output
if cmake/wine-prefix.sh "$WINEPREFIX" null; then
    . cmake/wine-env.sh
    # The wineserver and services that the first Wine program starts would keep ctest's
    # output pipe open: start them here, detached, and stop them afterwards.
    wineserver -p 2>/dev/null || true   # one may be running on this prefix already
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    ctest --test-dir build/x86_64 --output-on-failure -j2 "$@" || status=$?
    wineserver -k || true
else
    status=1
fi
# Meanwhile, beside the 32-bit lane: two packings of the commit give the same bytes (left out
# when ctest is given arguments, to run chosen tests).
if [ $# -eq 0 ]; then
    cmake/check-reproducible.sh || status=1
fi

wait "$lane" || status=$?
echo
echo "test.sh: the 32-bit tests, under the emulated 32-bit Wine:"
cat build/i686-tests.log
exit $status
