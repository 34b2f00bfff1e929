#!/bin/bash
# Checks a built tarnel.exe from its headers, resources and imports, without running it:
# inspect-exe.sh x86_64|i686 BUILD_DIR
# Prints each check as it passes; stops with a non-zero exit code at the first that fails.
set -euo pipefail
# binutils speaks the locale's language: the checks read its English
export LC_ALL=C
arch="${1:-}" build="${2:-}"
case "$arch" in
    x86_64) format=pei-x86-64 machine=i386:x86-64 ;;
    i686)   format=pei-i386 machine=i386 ;;
    *) echo "usage: $0 x86_64|i686 BUILD_DIR" >&2; exit 2 ;;
esac
exe="$build/tarnel.exe"
# Windows' own DLLs, the only ones the program may import: a MinGW runtime DLL
# (libgcc, libstdc++, libwinpthread) or a Visual C++ one (msvcp, vcruntime) would have to
# travel with it. msvcrt.dll comes with Windows itself. Windows loads each of these from its own
# folder alone: the known DLLs always, and comctl32 6 through the manifest. Any other import
# (uxtheme, version, dwmapi, ...) would load a copy of that name lying beside tarnel.exe, so
# such a library is loaded at run time from Windows' system folder instead.
allowed="comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll user32.dll"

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

block="$(resource "1 VERSIONINFO")"
[ -n "$block" ] || fail "no version block (VERSIONINFO 1)"
numbers="${version//./, }"
grep -q "^ FILEVERSION $numbers\$" <<<"$block" && grep -q "^ PRODUCTVERSION $numbers\$" <<<"$block" &&
    grep -q "VALUE \"FileVersion\", \"$version\"" <<<"$block" &&
    grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$block" ||
    fail "the version block does not give $version"
ok "version block (VERSIONINFO 1): $version"
