#!/bin/bash
# Shows that one commit packs to the same bytes: packs it twice with cmake/package.sh and
# compares the zips and SHA256SUMS byte for byte, and the two tarnel.exe of each machine as
# linked, before strip. The first packing takes tarnel.exe from the build trees under build/ as
# the build left them. The second builds it anew (compiling, linking, stripping, zipping) in a
# copy of the commit's sources at another path, minutes later, in another time zone, locale
# (zh_CN.UTF-8, made if missing) and home folder, and with another umask. Each packing must make
# the two zips and SHA256SUMS and nothing else (cmake/check-packing.sh). A difference is named by
# its zip, its member and the first offset at which they differ (cmake/compare-zips.sh). test.sh
# runs it on a work tree that holds nothing uncommitted: package.sh packs nothing else.
#   cmake/check-reproducible.sh
# Its work lies in build/reproducible/. Run as root on Debian 12; installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
# localedef's definitions (locales) among them
cmake/install-deps.sh
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)" ||
        { echo "check-reproducible.sh: no commit to take the time from" >&2; exit 1; }
fi
# the copy has no history of its own to take the time from
export SOURCE_DATE_EPOCH

work="$PWD/build/reproducible"
rm -rf "$work"
mkdir -p "$work/home"

# The second packing runs in a locale a user has, zh_CN.UTF-8, which sorts and writes dates
# otherwise than the first one's C; made (in build/) where the system lacks it.
zh_cn=(LC_ALL=zh_CN.UTF-8)
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
    locales="$PWD/build/locales"
    # made anew when it no longer works (a newer C library, say)
    if [ ! -d "$locales/zh_CN.UTF-8" ] ||
       [ "$(printf 'B\na\n' | LOCPATH="$locales" LC_ALL=zh_CN.UTF-8 sort | head -n 1)" != a ]; then
        rm -rf "$locales.new"
        mkdir -p "$locales.new"
        localedef -i zh_CN -f UTF-8 "$locales.new/zh_CN.UTF-8" ||
            { echo "check-reproducible.sh: the locale zh_CN.UTF-8 cannot be made (localedef)" >&2; exit 1; }
        rm -rf "$locales"
        mv "$locales.new" "$locales"
    fi
    zh_cn+=(LOCPATH="$locales")
fi
if [ "$(printf 'B\na\n' | env "${zh_cn[@]}" sort | head -n 1)" != a ]; then
    echo "check-reproducible.sh: the locale zh_CN.UTF-8 is not in effect: it sorts as C does" >&2
    exit 1
fi
# a path of another length, so that a path in the program would move everything after it
copy="$work/the-second-copy/of-the-sources"
mkdir -p "$copy"

echo "check-reproducible.sh: packing from the build trees under build/"
(umask 022 && TZ=UTC0 LC_ALL=C cmake/package.sh --out "$work/first") >"$work/first.log" 2>&1 || {
    cat "$work/first.log" >&2
    echo "check-reproducible.sh: the first packing failed" >&2
    exit 1
}

# The commit's sources, as package.sh packs nothing else; the copied files carry the time of the copy.
git archive --format=tar HEAD | tar -xmf - -C "$copy"
echo "check-reproducible.sh: building and packing anew in $copy"
# only tarnel: package.sh builds nothing else, and the copy need not configure the tests
second() { env TZ=XST-12:45 HOME="$work/home" "${zh_cn[@]}" "$@"; }
(
    umask 077
    for arch in x86_64 i686; do
        second cmake -S "$copy" -B "$copy/build/$arch" \
            -DCMAKE_TOOLCHAIN_FILE="$copy/cmake/toolchain-$arch-w64-mingw32.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DTARNEL_BUILD_TESTS=OFF -DTARNEL_BUILD_BENCH=OFF >/dev/null
    done
    second "$copy/cmake/package.sh" --out "$work/second"
) >"$work/second.log" 2>&1 || {
    cat "$work/second.log" >&2
    echo "check-reproducible.sh: the second packing failed" >&2
    exit 1
}

version="$(sed -n 's/^#define TARNEL_VERSION_STR "\(.*\)"$/\1/p' build/x86_64/res/version.h)"
status=0
# each packing made the two zips and SHA256SUMS, and nothing else
cmake/check-packing.sh "$work/first" "$version" || status=1
cmake/check-packing.sh "$work/second" "$version" || status=1
# the programs as linked, before strip writes its own time into the packed ones
for arch in x86_64 i686; do
    if ! cmp -s "build/$arch/tarnel.exe" "$copy/build/$arch/tarnel.exe"; then
        echo "FAILED: two links of one commit differ:" >&2
        cmake/compare-zips.sh "build/$arch/tarnel.exe" "$copy/build/$arch/tarnel.exe" >&2 || true
        status=1
    else
        echo "  identical: build/$arch/tarnel.exe, as linked"
    fi
done
for file in "$work/first"/*.zip; do
    name="$(basename "$file")"
    if [ ! -f "$work/second/$name" ]; then
        echo "FAILED: the second packing made no $name" >&2
        status=1
    elif ! cmp -s "$file" "$work/second/$name"; then
        echo "FAILED: two packings of one commit differ:" >&2
        cmake/compare-zips.sh "$file" "$work/second/$name" >&2 || true
        status=1
    else
        echo "  identical: $name"
    fi
done
if ! cmp -s "$work/first/SHA256SUMS" "$work/second/SHA256SUMS"; then
    echo "FAILED: the two SHA256SUMS differ:" >&2
    diff "$work/first/SHA256SUMS" "$work/second/SHA256SUMS" >&2 || true
    status=1
fi
[ $status -eq 0 ] || exit 1
echo "check-reproducible.sh: both packings give the same bytes; SHA256SUMS verifies with sha256sum -c ($SECONDS s)"
