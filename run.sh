#!/bin/bash
# Builds tarnel and runs it under Wine in a folder holding a small sample tree.
# On a display ($DISPLAY) the window opens there; without one it runs under Xvfb and
# saves a screenshot, whose path it prints. Run as root on Debian 12; installs what is missing.
set -euo pipefail
cd "$(dirname "$0")"
cmake/install-deps.sh

cmake -S . -B build/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/x86_64 -j2 --target tarnel

rundir="$PWD/build/run"
rm -rf "$rundir"
cmake/sample-tree.sh "$rundir"
cp build/x86_64/tarnel.exe "$rundir/"
echo "tarnel.exe: $rundir/tarnel.exe"

export WINEPREFIX="$PWD/build/x86_64/wine-run"
cmake/wine-prefix.sh "$WINEPREFIX" x11
. cmake/wine-env.sh

if [ -n "${DISPLAY:-}" ]; then
    cd "$rundir" && exec wine tarnel.exe
fi

# No display: a virtual one, with a window manager so the window has its caption.
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY="$display"
sleep 1
openbox >/dev/null 2>&1 &
(cd "$rundir" && wine tarnel.exe >/dev/null 2>&1 &)
for _ in $(seq 60); do
    xdotool search --name '^tarnel$' >/dev/null 2>&1 && break
    sleep 1
done
sleep 3
shot="$PWD/build/tarnel-screenshot.png"
import -display "$display" -window root "$shot"
echo "screenshot: $shot"
