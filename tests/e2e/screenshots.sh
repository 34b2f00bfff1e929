#!/bin/bash
# Runs the end-to-end journeys on a virtual display and saves a PNG of
# tarnel's windows after each step: tests/e2e/screenshots.sh [--docs] [FOLDER]
# FOLDER defaults to build/screenshots; --docs also copies the main window with search results
# and the content view to docs/. Run as root on Debian 12; installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
docs=0
if [ "${1:-}" = --docs ]; then
    docs=1
    shift
fi
out="$(realpath -m "${1:-build/screenshots}")"

cmake/install-deps.sh
cmake -S . -B build/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/x86_64 -j2 --target test_e2e
rm -rf "$out"
mkdir -p "$out"

# a display prefix of its own: Wine frames the windows itself, as Windows would, because a window
# manager neither sees injected input nor lets it drag a frame; Chinese texts need the locale
# and the font wine-env.sh sets up
export WINEPREFIX="$PWD/build/x86_64/wine-shots"

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'cmake/wine-server.sh stop "$WINEPREFIX"; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done

# as test.sh does: the server and services started detached from any pipe
cmake/wine-server.sh start "$WINEPREFIX" x11-own-frames
. cmake/wine-env.sh
set +e
TARNEL_E2E_SHOTS="$(winepath -w "$out")" wine build/x86_64/tests/test_e2e.exe </dev/null
status=$?
set -e

for bmp in "$out"/*.bmp; do
    [ -e "$bmp" ] || continue
    convert "$bmp" "${bmp%.bmp}.png"
    rm "$bmp"
done
if [ "$docs" = 1 ]; then
    cp "$(ls "$out"/*-content-search-results.png | head -1)" docs/screenshot-main.png
    cp "$(ls "$out"/*-content-view.png | head -1)" docs/screenshot-content.png
fi
echo "screenshots: $out"
exit $status
