#!/bin/sh
# Installs what the build and the tests need on Debian 12, as root; installs only what is missing.
# Host (amd64) packages only: the emulated 32-bit Wine comes into a folder of its own
# (cmake/wine32-setup.sh, which builds its small preload library with the host's gcc -m32).
set -eu
need="cmake make g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 xvfb googletest fonts-wqy-microhei \
xdotool imagemagick openbox zip gcc binutils locales"
missing=""
for pkg in $need; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing="$missing $pkg"
done
if [ -n "$missing" ]; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
