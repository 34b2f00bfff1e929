#!/bin/bash
# Sets up a 32-bit Wine that runs on this machine by emulation: wine32-setup.sh [FOLDER]
# (default $TARNEL_WINE32, else ~/.cache/tarnel-wine32). Done once and reused afterwards.
#
# This machine runs no 32-bit code (an i386 program gets "Exec format error", and Wine's WoW64
# mode faults), so Debian's 32-bit Wine runs under qemu-i386 in user mode, in a private sysroot
# under FOLDER. Nothing is installed on the system: the i386 packages come through an apt
# configuration of the folder's own and are unpacked with dpkg -x; qemu is unpacked, not
# registered with binfmt_misc. (wine32 installed beside wine64 would break the 64-bit wine.)
# FOLDER/bin then holds wine, wineserver and wineboot for cmake/wine-env.sh to put first on PATH.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
folder="${1:-${TARNEL_WINE32:-${HOME:-/root}/.cache/tarnel-wine32}}"
case "$folder" in /*) ;; *) folder="$PWD/$folder" ;; esac
sysroot="$folder/sysroot"
qemu="$folder/qemu/usr/bin/qemu-i386-static"
# a change to this recipe sets the folder up again (the downloads are kept)
ready="$folder/.ready-$(cat "$0" "$here/wine32-qemufix.c" | sha1sum | cut -c1-12)"

say() { echo "wine32-setup.sh: $*" >&2; }

# Copies the host's fonts in, new ones only: the sysroot hides the host's /usr/share/fonts from
# the emulated programs, and fontconfig under qemu does not scan a linked folder.
fonts_in() {
    mkdir -p "$sysroot/usr/share/fonts"
    cp -a -n /usr/share/fonts/. "$sysroot/usr/share/fonts/" 2>/dev/null || true
}

# An apt of the folder's own, for one architecture: its own lists, cache and (empty) status.
private_apt() {
    local arch="$1" dir="$folder/apt-$1"
    mkdir -p "$dir/etc/sources.list.d" "$dir/etc/apt.conf.d" "$dir/etc/preferences.d" \
             "$dir/lists/partial" "$dir/archives/partial" "$dir/state"
    touch "$dir/status"
    cp /etc/apt/sources.list.d/*.sources "$dir/etc/sources.list.d/" 2>/dev/null || true
    cp /etc/apt/sources.list.d/*.list "$dir/etc/sources.list.d/" 2>/dev/null || true
    if [ -e /etc/apt/sources.list ]; then cp /etc/apt/sources.list "$dir/etc/sources.list"; fi
    # every folder apt writes or locks is below dir: the system's apt is never touched
    cat >"$dir/apt.conf" <<EOF
Dir "$dir/";
Dir::State "$dir/state/";
Dir::State::Lists "$dir/lists/";
Dir::State::status "$dir/status";
Dir::Cache "$dir/cache/";
Dir::Cache::Archives "$dir/archives/";
Dir::Etc "$dir/etc/";
Dir::Etc::SourceList "$dir/etc/sources.list";
Dir::Etc::SourceParts "$dir/etc/sources.list.d";
Dir::Etc::Parts "$dir/etc/apt.conf.d";
Dir::Etc::PreferencesParts "$dir/etc/preferences.d";
APT::Architecture "$arch";
APT::Architectures { "$arch"; };
APT::Install-Recommends "false";
Acquire::Languages "none";
APT::Sandbox::User "root";
EOF
    APT_CONFIG="$dir/apt.conf" apt-get -qq update >/dev/null
}

# A program that runs a 32-bit program of the sysroot under qemu.
wrapper() {   # FILE PROGRAM [LINES BEFORE]
    local file="$1" program="$2"
    rm -f "$file"
    { echo '#!/bin/sh'; [ -z "${3:-}" ] || echo "$3"; echo "exec \"$qemu\" -L \"$sysroot\" \"$program\" \"\$@\""; } >"$file"
    chmod +x "$file"
}

setup() {
    command -v gcc >/dev/null && command -v ld >/dev/null || { say "needs gcc and binutils"; exit 1; }
    local t0=$SECONDS
    say "setting up the emulated 32-bit Wine in $folder (about 1.5 GB, once) ..."
    rm -f "$folder"/.ready-*
    private_apt i386
    private_apt amd64
    APT_CONFIG="$folder/apt-i386/apt.conf" apt-get -qq -y --download-only install \
        wine32 wine32-preloader libwine fonts-wine \
        libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxinerama1 libxcomposite1 >/dev/null
    mkdir -p "$folder/debs-amd64"
    rm -f "$folder"/debs-amd64/*.deb
    (cd "$folder/debs-amd64" && APT_CONFIG="$folder/apt-amd64/apt.conf" apt-get -qq download qemu-user-static >/dev/null)

    rm -rf "$sysroot" "$folder/qemu" "$folder/bin"
    mkdir -p "$sysroot" "$folder/qemu" "$folder/bin"
    for deb in "$folder"/apt-i386/archives/*.deb; do dpkg -x "$deb" "$sysroot"; done
    dpkg -x "$folder"/debs-amd64/qemu-user-static_*.deb "$folder/qemu"

    # as libwine's installation does: zlib1.dll marked as one of Wine's own DLLs
    local zlib="$sysroot/usr/i686-w64-mingw32/lib/zlib1.dll"
    { head -c 64 "$zlib"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$zlib"; } \
        >"$sysroot/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll"
    printf 'include /etc/ld.so.conf.d/*.conf\n' >"$sysroot/etc/ld.so.conf"
    ldconfig -r "$sysroot" 2>/dev/null || true

    # Wine starts each Windows process through <bindir>/wine-preloader, and its server as
    # <bindir>/wineserver; the kernel cannot start either, so both become calls of qemu. The
    # preloader reserves Wine's memory before qemu places anything there: without it Wine
    # stops with "failed to map the shared user data". Debian's wineserver script would pick the
    # host's 64-bit server, with which the 32-bit Wine cannot load kernel32.dll.
    local lib="$sysroot/usr/lib/wine"
    [ -e "$lib/wineserver.debian" ] || mv "$lib/wineserver" "$lib/wineserver.debian"
    wrapper "$lib/wine-preloader" "$lib/wine-preloader.static" "export WINELOADERNOEXEC=1"
    wrapper "$lib/wineserver" "$lib/wineserver32"
    printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$lib/wine-preloader" "$lib/wine" >"$folder/bin/wine"
    cp "$lib/wineserver" "$folder/bin/wineserver"
    printf '#!/bin/sh\nexec "%s" wineboot "$@"\n' "$folder/bin/wine" >"$folder/bin/wineboot"
    chmod +x "$folder/bin/wine" "$folder/bin/wineboot"

    # fontconfig's cache in the folder: qemu sends the writing of a path the sysroot lacks to the
    # host's (/var/cache/fontconfig); the user's own caches are not used either
    mkdir -p "$folder/fontconfig-cache"
    sed -i -e "s#<cachedir>/var/cache/fontconfig</cachedir>#<cachedir>$folder/fontconfig-cache</cachedir>#" \
           -e 's#<cachedir prefix="xdg">fontconfig</cachedir>##' \
           -e 's#<cachedir>~/.fontconfig</cachedir>##' "$sysroot/etc/fonts/fonts.conf"

    # the preload library that mends qemu's signal frames and descriptor table for Wine
    mkdir -p "$folder/qemufix"
    gcc -m32 -O2 -fPIC -ffreestanding -fno-stack-protector -Wall -c "$here/wine32-qemufix.c" \
        -o "$folder/qemufix/qemufix.o"
    ld -m elf_i386 -shared -soname libqemufix.so -o "$sysroot/usr/lib/i386-linux-gnu/libqemufix.so" \
       "$folder/qemufix/qemufix.o" "$sysroot/lib/i386-linux-gnu/libc.so.6"
    echo /usr/lib/i386-linux-gnu/libqemufix.so >"$sysroot/etc/ld.so.preload"

    fonts_in
    touch "$ready"
    say "done in $((SECONDS - t0)) s ($(du -sh "$folder" | cut -f1)): $("$qemu" --version | head -1)"
}

mkdir -p "$folder"
# one set-up at a time in a folder; a second caller waits and reuses it
exec 9>"$folder/.lock"
flock 9
if [ -e "$ready" ]; then
    fonts_in
else
    setup
fi
