#!/bin/bash
# Builds tarnel and runs it under Wine in a folder holding a small sample tree.
# On a display ($DISPLAY) the window opens there; without one it runs under Xvfb and
# saves a screenshot, whose path it prints, or fails when the window never appears.
# Run as root on Debian 12; installs what is missing.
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

# No display: a virtual one, on a display number the X server chooses free and reports once it
# takes connections, with a window manager so the window has its caption.
tmp="$(mktemp -d)"
xvfb="" wm="" tarnel=""
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    for pid in $tarnel $wm $xvfb; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "run.sh: $*" >&2
    exit 1
}
mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 30 number <"$tmp/display" || true
[ -n "${number:-}" ] || fail "the virtual display (Xvfb) did not start"
export DISPLAY=":$number"
openbox >/dev/null 2>&1 &
wm=$!

(cd "$rundir" && exec wine tarnel.exe) >/dev/null 2>&1 &
tarnel=$!
# the window, once it is on the screen; a program that ends first, or never shows it, fails the run
deadline=$((SECONDS + 60))
until xdotool search --onlyvisible --name '^tarnel$' >/dev/null 2>&1; do
    kill -0 "$tarnel" 2>/dev/null || fail "tarnel.exe ended before its window appeared"
    [ "$SECONDS" -lt "$deadline" ] || fail "tarnel's window did not appear on $DISPLAY within a minute"
    sleep 0.1
done

# taken once two pictures in a row are the same: the window has drawn itself (a PPM file holds
# the pixels alone, so equal pictures are equal files)
shot="$PWD/build/tarnel-screenshot.png"
import -display "$DISPLAY" -window root "$tmp/a.ppm"
for _ in $(seq 100); do
    sleep 0.2
    import -display "$DISPLAY" -window root "$tmp/b.ppm"
    cmp -s "$tmp/a.ppm" "$tmp/b.ppm" && break
    mv "$tmp/b.ppm" "$tmp/a.ppm"
done
kill -0 "$tarnel" 2>/dev/null || fail "tarnel.exe ended while it was shown"
convert "$tmp/a.ppm" "$shot"
echo "screenshot: $shot"
