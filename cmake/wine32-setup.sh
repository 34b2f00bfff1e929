#!/bin/bash
# Sets up a 32-bit Wine that runs on this machine by emulation, once, reused afterwards:
#   wine32-setup.sh [FOLDER]            sets it up unless it is there already
#   wine32-setup.sh --folder [FOLDER]   prints the folder of this recipe's set-up (see below)
# FOLDER defaults to $TARNEL_WINE32, else ~/.cache/tarnel-wine32.
#
# This machine runs no 32-bit code (an i386 program gets "Exec format error", and Wine's WoW64
# mode faults), so Debian's 32-bit Wine runs under qemu-i386 in user mode, in a private sysroot.
# Nothing is installed on the system: the packages come through apt with state and downloads of
# its own and are unpacked with dpkg -x; qemu is unpacked, not registered with binfmt_misc.
# (wine32 installed beside wine64 would break the 64-bit wine.)
#
# FOLDER/downloads holds apt's lists and packages, kept for the next set-up. Each recipe (this
# script with the preload library it builds) is set up in a folder of its own,
# FOLDER/recipe-<hash>, and a set-up once ready is never changed: two clones at different
# commits run side by side. Its bin/ holds wine, wineserver and wineboot for cmake/wine-env.sh
# to put first on PATH.
set -euo pipefail
shopt -s inherit_errexit   # a failing step in $(...) fails it too
here="$(cd "$(dirname "$0")" && pwd)"
only_say_folder=""
if [ "${1:-}" = --folder ]; then
    only_say_folder=1
    shift
fi
base="${1:-${TARNEL_WINE32:-${HOME:-/root}/.cache/tarnel-wine32}}"
case "$base" in /*) ;; *) base="$PWD/$base" ;; esac
folder="$base/recipe-$(cat "$here/wine32-setup.sh" "$here/wine32-qemufix.c" | sha1sum | cut -c1-12)"
if [ -n "$only_say_folder" ]; then
    echo "$folder"
    exit 0
fi
downloads="$base/downloads"
sysroot="$folder/sysroot"
qemu="$folder/qemu-i386-static"
ready="$folder/.ready"
# the packages of the 32-bit Wine, and of the emulator
wine_packages="wine32 wine32-preloader libwine fonts-wine
    libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxinerama1 libxcomposite1"
qemu_package="qemu-user-static:amd64"

say() { echo "wine32-setup.sh: $*" >&2; }

# Copies the host's fonts in, new ones only: the sysroot hides the host's /usr/share/fonts from
# the emulated programs, and fontconfig under qemu does not scan a linked folder.
fonts_in() {
    mkdir -p "$sysroot/usr/share/fonts"
    cp -a -n /usr/share/fonts/. "$sysroot/usr/share/fonts/" 2>/dev/null || true
}

# apt with state, lists and downloads of its own, for i386 with the amd64 emulator beside it.
# It reads the system's sources, trusted keys and settings as they are (a proxy, say): only the
# hooks that tell the system its own package lists changed are left out, for these are not its.
# Read after the system's settings (-c), these win over them.
apt_private() {
    mkdir -p "$downloads/lists/partial" "$downloads/archives/partial" "$downloads/cache" "$downloads/log"
    touch "$downloads/status"
    cat >"$downloads/apt.conf" <<EOF
Dir::State "$downloads/";
Dir::State::Lists "$downloads/lists/";
Dir::State::status "$downloads/status";
Dir::Cache "$downloads/cache/";
Dir::Cache::Archives "$downloads/archives/";
Dir::Log "$downloads/log/";
APT::Architecture "i386";
APT::Architectures { "i386"; "amd64"; };
APT::Install-Recommends "false";
Acquire::Languages "none";
APT::Sandbox::User "root";
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
EOF
    apt-get -c "$downloads/apt.conf" "$@"
}

# Fetches the packages (those downloaded before are kept) and prints the file of each one apt
# chose, as "architecture path": exactly these are unpacked, whatever else the folder holds.
fetch() {
    local chosen
    apt_private -qq update >/dev/null
    # shellcheck disable=SC2086
    apt_private -qq -y --download-only install $wine_packages $qemu_package >/dev/null
    # shellcheck disable=SC2086
    chosen="$(apt_private -qq -s install $wine_packages $qemu_package | sed -n 's/^Inst //p')"
    [ -n "$chosen" ] || { say "apt chose no package"; return 1; }
    # "name[:arch] (version release [arch])": the file is name_version_arch.deb, ':' as %3a
    printf '%s\n' "$chosen" | sed -E 's/^([^ :]+)(:[^ ]+)? \(([^ ]+) .*\[([^]]+)\]\).*$/\4 \1_\3_\4.deb/' |
    while read -r arch file; do
        file="$downloads/archives/${file//:/%3a}"
        [ -e "$file" ] || { say "apt chose $file, which is not there"; return 1; }
        echo "$arch $file"
    done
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
    local t0=$SECONDS debs arch deb others
    say "setting up the emulated 32-bit Wine in $folder (about 770 MB, and 224 MB downloaded, once) ..."
    rm -rf "$sysroot" "$qemu" "$folder/bin" "$folder/qemufix" "$folder/fontconfig-cache"
    mkdir -p "$sysroot" "$folder/bin"

    # one set-up at a time in the downloads, for apt locks them without waiting
    exec 8>"$base/.downloads-lock"
    flock 8
    debs="$(fetch)"
    while read -r arch deb; do
        case "$arch" in
            i386|all) dpkg -x "$deb" "$sysroot" ;;
            amd64) dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/qemu-i386-static >"$qemu" ;;
            *) say "unexpected architecture $arch of $deb"; exit 1 ;;
        esac
    done <<<"$debs"
    # packages that no source offers any more (older point releases) are dropped from the downloads
    apt_private -qq autoclean >/dev/null || true
    exec 8>&-
    chmod +x "$qemu"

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
    mv "$lib/wineserver" "$lib/wineserver.debian"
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
    others="$(cd "$base" && ls -d recipe-* sysroot 2>/dev/null | grep -vxF "${folder##*/}" | tr '\n' ' ')" || true
    [ -z "$others" ] || say "set-ups of other recipes in $base: $others- remove those no run uses any more"
}

mkdir -p "$folder"
# one set-up at a time in a folder; a second caller waits and uses it
exec 9>"$folder/.lock"
flock 9
if [ -e "$ready" ]; then
    fonts_in
else
    setup
fi
