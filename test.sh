#!/bin/bash
# Builds tarnel and every test for 64- and 32-bit Windows with warnings as errors, inspects
# both tarnel.exe, and runs all the tests under Wine. The 32-bit programs, tests included, are
# compiled and linked only: this machine runs no 32-bit code.
# Run as root on Debian 12; installs what is missing.
set -euo pipefail
cd "$(dirname "$0")"
cmake/install-deps.sh

for arch in x86_64 i686; do
    # given here, so that a setting left in the build's cache by hand cannot turn them off
    cmake -S . -B "build/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch-w64-mingw32.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DTARNEL_WERROR=ON -DTARNEL_BUILD_TESTS=ON >/dev/null
    cmake --build "build/$arch" -j2
done
for arch in x86_64 i686; do
    cmake/inspect-exe.sh "$arch" "build/$arch"
done

WINEPREFIX="$PWD/build/x86_64/wine-test"
cmake/wine-prefix.sh "$WINEPREFIX" null
. cmake/wine-env.sh
# The wineserver and services that the first Wine program starts would keep ctest's
# output pipe open: start them here, detached, and stop them afterwards.
wineserver -p 2>/dev/null || true   # one may be running on this prefix already
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
set +e
ctest --test-dir build/x86_64 --output-on-failure -j2 "$@"
status=$?
set -e
wineserver -k || true
exit $status
