#!/bin/bash
# Checks a built tarnel.exe from its headers, resources and imports, without running it:
# inspect-exe.sh x86_64|i686 BUILD_DIR [EXE]
# EXE is BUILD_DIR/tarnel.exe unless given (the stripped copy that goes into a package, say); the
# version it must carry is the one the build wrote into BUILD_DIR/res/version.h.
# Prints each check as it passes; stops with a non-zero exit code at the first that fails.
set -euo pipefail
# binutils speaks the locale's language: the checks read its English
export LC_ALL=C
arch="${1:-}" build="${2:-}" exe="${3:-${2:-}/tarnel.exe}"
case "$arch" in
    x86_64) format=pei-x86-64 machine=i386:x86-64 ;;
    i686)   format=pei-i386 machine=i386 ;;
    *) echo "usage: $0 x86_64|i686 BUILD_DIR [EXE]" >&2; exit 2 ;;
esac
# The only DLLs the program may import: those every Windows has in its system folder. A compiler's
# runtime DLL would have to travel with tarnel.exe. Each of these is loaded from the system folder
# alone: the known DLLs always (shlwapi is one, and shell32 imports it too), comctl32 6 through the
# manifest. Any other import (uxtheme, version, dwmapi, ...) would load a copy of that name lying
# beside tarnel.exe, so such a library is loaded at run time from the system folder instead.
allowed="comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll shlwapi.dll user32.dll"

fail() {
    echo "FAILED: $exe: $*" >&2
    exit 1
}
ok() { echo "  ok: $*"; }

[ -f "$exe" ] || fail "no such file"
# the version the build wrote for the version block, from project() in CMakeLists.txt
version="$(sed -n 's/^#define TARNEL_VERSION_STR "\(.*\)"$/\1/p' "$build/res/version.h" 2>/dev/null || true)"
[ -n "$version" ] || fail "no version in $build/res/version.h"
headers="$("$arch-w64-mingw32-objdump" -p "$exe")" || fail "objdump cannot read its headers"
summary="$("$arch-w64-mingw32-objdump" -f "$exe")" || fail "objdump cannot read its file header"
echo "$exe (version $version):"

grep -q "file format $format\$" <<<"$summary" || fail "not $format: $(grep -m1 'file format' <<<"$summary")"
grep -q "^architecture: $machine," <<<"$summary" || fail "not for $machine: $(grep -m1 '^architecture' <<<"$summary")"
ok "machine $machine ($format)"

grep -Eq '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)$' <<<"$headers" ||
    fail "not a Windows GUI program: $(grep -m1 '^Subsystem' <<<"$headers")"
ok "subsystem Windows GUI"

characteristics="$(sed -n 's/^Characteristics 0x\([0-9a-fA-F]*\)$/\1/p' <<<"$headers")"
[ -n "$characteristics" ] || fail "no file characteristics"
(( 0x$characteristics & 0x20 )) || fail "not large-address-aware (characteristics 0x$characteristics)"
ok "large-address-aware (characteristics 0x$characteristics)"

imports="$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)"
[ -n "$imports" ] || fail "no imports found"
for dll in $imports; do
    [[ " $allowed " == *" $dll "* ]] || fail "imports $dll, which is not one of Windows' own DLLs ($allowed)"
done
ok "imports only Windows' own DLLs: $(echo $imports)"

resources="$("$arch-w64-mingw32-windres" -J coff -O rc -i "$exe")" || fail "windres finds no resources in it"
# windres writes each resource as "NAME TYPE", then its data up to END
resource() { awk -v head="$1" 'index($0, head) == 1 { on = 1 } on { print } on && /^END$/ { exit }' <<<"$resources"; }
manifest="$(resource "1 24 /* RT_MANIFEST */")"
[ -n "$manifest" ] || fail "no manifest (RT_MANIFEST 1)"
grep -q "name=\"\"tarnel\"\"" <<<"$manifest" && grep -q "version=\"\"$version\"\"" <<<"$manifest" ||
    fail "the manifest does not name tarnel $version"
grep -q "Microsoft.Windows.Common-Controls" <<<"$manifest" || fail "the manifest asks for no common controls 6"
ok "manifest (RT_MANIFEST 1): tarnel $version, common controls 6"

# The Windows versions the program declares, each by the id Windows knows it by: one left out
# would have that version treat tarnel as a program older than itself.
# The manifest's XML on one line, from windres's quoted lines, without its comments:
xml="$(sed -n 's/^  "\(.*\)\\n"$/\1/p' <<<"$manifest" | sed 's/""/"/g' | tr '\n' ' ' |
       sed 's/<!--\([^-]\|-[^-]\)*-->//g')"
compatibility="$(grep -o '<compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">.*' <<<"$xml" |
                 sed 's|</compatibility>.*||' || true)"
[ -n "$compatibility" ] || fail "the manifest declares no compatibility (urn:schemas-microsoft-com:compatibility.v1)"
for os in "Vista e2011457-1546-43c5-a5fe-008deee3d3f0" "7 35138b9a-5d96-4fbd-8e2d-a2440225f93a" \
          "8 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38" "8.1 1f676c76-80e1-4239-95bb-83d0f6d0da78" \
          "10/11 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"; do
    grep -q "<supportedOS Id=\"{${os#* }}\" */>" <<<"$compatibility" ||
        fail "the manifest does not declare Windows ${os%% *} (supportedOS {${os#* }})"
done
ok "manifest: made for Windows Vista, 7, 8, 8.1 and 10/11 (supportedOS)"

block="$(resource "1 VERSIONINFO")"
[ -n "$block" ] || fail "no version block (VERSIONINFO 1)"
numbers="${version//./, }"
grep -q "^ FILEVERSION $numbers\$" <<<"$block" && grep -q "^ PRODUCTVERSION $numbers\$" <<<"$block" &&
    grep -q "VALUE \"FileVersion\", \"$version\"" <<<"$block" &&
    grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$block" ||
    fail "the version block does not give $version"
ok "version block (VERSIONINFO 1): $version"
