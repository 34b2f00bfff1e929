#!/bin/bash
# cmake/check-reproducible.sh packs the commit twice, the second time otherwise, and compares:
#   reproducible_test.sh SOURCE_DIR
# It runs in a repository of its own whose packing (cmake/package.sh) and build (cmake) are
# stand-ins: the packing notes the settings it ran with and what its tree holds, and makes the two
# zips and SHA256SUMS, or otherwise when told to. The check itself, its packing check and its
# comparison of zips are the real ones.
source "$(dirname "$0")/scripttest.sh" "$1"

tree="$work/tree"
mkdir -p "$tree/cmake" "$work/bin" "$work/home"
cp "$source_dir/cmake/check-reproducible.sh" "$source_dir/cmake/check-packing.sh" \
   "$source_dir/cmake/compare-zips.sh" "$tree/cmake/"
printf '#!/bin/sh\nexit 0\n' >"$tree/cmake/install-deps.sh"
cat >"$tree/cmake/package.sh" <<'PACK'
#!/bin/bash
# a stand-in for the packing: notes how it ran, then makes what a packing makes
out="$2"
tree="$(cd "$(dirname "$0")/.." && pwd)"
which=first
case "$tree" in *the-second-copy*) which=second ;; esac
echo "$which LC_ALL=${LC_ALL:-} HOME=$HOME TZ=${TZ:-} umask=$(umask)" \
     "sorts=$(printf 'B\na\n' | sort | head -n 1) planted=$([ -e "$tree/planted.txt" ] && echo yes || echo no)" \
     >>"$FAKE_RECORD"
mkdir -p "$out"
for name in win64 win32; do
    content="zip $name"
    [ "$which:$FAKE_SECOND" != "second:other-bytes" ] || content="zip $name, otherwise"
    printf '%s\n' "$content" >"$out/tarnel-1.2.3.4-$name.zip"
done
[ "$which:$FAKE_SECOND" != "second:a-third-zip" ] || echo extra >"$out/tarnel-1.2.3.4-win16.zip"
(cd "$out" && sha256sum tarnel-1.2.3.4-win64.zip tarnel-1.2.3.4-win32.zip >SHA256SUMS)
PACK
chmod +x "$tree/cmake/"*.sh
# the build of the second copy links the programs as the first build did
cat >"$work/bin/cmake" <<'CMAKE'
#!/bin/bash
while [ $# -gt 0 ]; do
    if [ "$1" = -B ]; then mkdir -p "$2"; echo "exe ${2##*/}" >"$2/tarnel.exe"; fi
    shift
done
CMAKE
chmod +x "$work/bin/cmake"
for arch in x86_64 i686; do
    mkdir -p "$tree/build/$arch/res"
    echo "exe $arch" >"$tree/build/$arch/tarnel.exe"
done
echo '#define TARNEL_VERSION_STR "1.2.3.4"' >"$tree/build/x86_64/res/version.h"
printf '/build/\n' >"$tree/.gitignore"
git -C "$tree" init -q && git -C "$tree" add -A &&
    git -C "$tree" -c user.name=test -c user.email=test@invalid commit -q -m fixture ||
    { echo "FAILED: cannot make the repository"; exit 1; }

check() {   # check [SECOND_PACKING_FAULT]: the output in $work/said, the status in $status
    : >"$work/record"
    (cd "$tree" && PATH="$work/bin:$PATH" HOME="$work/home" LC_ALL=C.UTF-8 FAKE_RECORD="$work/record" \
        FAKE_SECOND="${1:-}" cmake/check-reproducible.sh) >"$work/said" 2>&1
    status=$?
}
show() { sed 's/^/    /' "$work/said"; sed 's/^/    record: /' "$work/record"; }

# 1. Two packings alike pass; the second ran in zh_CN.UTF-8 (sorting as it does), in another
#    time zone, home folder and umask, from the commit alone.
echo "not committed" >"$tree/planted.txt"
check
[ "$status" -eq 0 ] || { fail "two packings alike: the check failed"; show; }
first="$(grep '^first ' "$work/record")"
second="$(grep '^second ' "$work/record")"
case "$first" in *"LC_ALL=C "*"TZ=UTC0 "*"umask=0022 "*) ;; *) fail "the first packing ran with: $first" ;; esac
case "$second" in
    *"LC_ALL=zh_CN.UTF-8 "*"TZ=XST-12:45 "*"umask=0077 "*"sorts=a "*"planted=no"*) ;;
    *) fail "the second packing ran with: $second" ;;
esac
case "$second" in *"HOME=$work/home "*) fail "the second packing ran in the caller's home folder" ;; esac
rm "$tree/planted.txt"

# 2. A second packing that differs, or makes another file, fails the check and is named.
check other-bytes
{ [ "$status" -ne 0 ] && grep -q "tarnel-1.2.3.4-win64.zip" "$work/said"; } ||
    { fail "packings that differ: the check passed, or did not name the zip"; show; }
check a-third-zip
{ [ "$status" -ne 0 ] && grep -q "win16" "$work/said"; } ||
    { fail "a packing with a third zip: the check passed, or did not name it"; show; }

finish
