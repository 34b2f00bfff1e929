#!/bin/bash
# A release is its commit, and a packing is exactly its two zips and SHA256SUMS:
#   packing_test.sh SOURCE_DIR
# cmake/package.sh refuses a work tree holding a change or a file not committed (tried in a
# repository of its own, where it stops before building anything), and cmake/check-packing.sh
# tells a packing's folder from one with a zip missing, another file, or SHA256SUMS that names
# other files or sums.
source "$(dirname "$0")/scripttest.sh" "$1"

# cmake/check-packing.sh, on folders made to look like packings
packing() {   # packing FOLDER: the two zips of version 9.8.7.6 and their SHA256SUMS
    rm -rf "$1"
    mkdir -p "$1"
    echo one >"$1/tarnel-9.8.7.6-win64.zip"
    echo two >"$1/tarnel-9.8.7.6-win32.zip"
    (cd "$1" && sha256sum tarnel-9.8.7.6-win64.zip tarnel-9.8.7.6-win32.zip >SHA256SUMS)
}
expect_packing() {   # expect_packing pass|fail WHAT
    if "$source_dir/cmake/check-packing.sh" "$work/p" 9.8.7.6 2>"$work/said"; then got=pass; else got=fail; fi
    [ "$got" = "$1" ] || { fail "check-packing.sh: $2: expected $1, got $got"; sed 's/^/    /' "$work/said"; }
}
packing "$work/p"; expect_packing pass "a packing as made"
packing "$work/p"; echo x >"$work/p/tarnel-9.8.7.5-win64.zip"; expect_packing fail "a zip of another version beside"
packing "$work/p"; echo x >"$work/p/.hidden"; expect_packing fail "a hidden file beside"
packing "$work/p"; echo x >"$work/p/..hidden"; expect_packing fail "a file named from two dots beside"
packing "$work/p"; rm "$work/p/tarnel-9.8.7.6-win32.zip"; sed -i '/win32/d' "$work/p/SHA256SUMS"
expect_packing fail "the 32-bit zip missing"
packing "$work/p"; sed -i '/win32/d' "$work/p/SHA256SUMS"; expect_packing fail "SHA256SUMS naming one zip"
packing "$work/p"; sed -n 1p "$work/p/SHA256SUMS" >>"$work/p/SHA256SUMS"; expect_packing fail "SHA256SUMS naming a zip twice"
packing "$work/p"; echo changed >"$work/p/tarnel-9.8.7.6-win64.zip"; expect_packing fail "a zip that is not its sum"
packing "$work/p"; rm "$work/p/SHA256SUMS"; expect_packing fail "no SHA256SUMS"

# cmake/package.sh in a repository of its own, with something not committed
mkdir -p "$work/clone/cmake" "$work/clone/app"
cp "$source_dir/cmake/package.sh" "$work/clone/cmake/"
# what package.sh does first past its check: here it stops the packing there, saying so
printf '#!/bin/sh\necho "past the check"\nexit 3\n' >"$work/clone/cmake/install-deps.sh"
chmod +x "$work/clone/cmake/install-deps.sh"
echo "int main() { return 0; }" >"$work/clone/app/tarnelapp.cpp"
printf '/build/\n/dist/\n' >"$work/clone/.gitignore"
git -C "$work/clone" init -q &&
    git -C "$work/clone" add -A &&
    git -C "$work/clone" -c user.name=test -c user.email=test@invalid commit -q -m fixture ||
    { fail "cannot make a repository"; exit 1; }
refused() {   # refused WHAT NAME: package.sh refuses, says NAME, and makes nothing
    rm -rf "$work/out"
    if "$work/clone/cmake/package.sh" --out "$work/out" >"$work/said" 2>&1; then
        fail "package.sh packed a tree with $1"
    elif ! grep -q "not committed" "$work/said" || ! grep -q "$2" "$work/said"; then
        fail "package.sh did not say that $2 is not committed"; sed 's/^/    /' "$work/said"
    elif [ -n "$(ls -A "$work/out" 2>/dev/null)" ] || grep -q "past the check" "$work/said"; then
        fail "package.sh built or packed something before refusing a tree with $1"
    fi
}
passed() {   # passed WHAT: package.sh gets past its check
    rm -rf "$work/out"
    "$work/clone/cmake/package.sh" --out "$work/out" >"$work/said" 2>&1
    [ $? -eq 3 ] && grep -q "past the check" "$work/said" ||
        { fail "package.sh refused a tree with $1"; sed 's/^/    /' "$work/said"; }
}
# what the project's own .gitignore leaves out, a build say, is no change
mkdir -p "$work/clone/build" "$work/clone/dist"
echo built >"$work/clone/build/tarnel.exe"
passed "a build and a packing in the folders the project ignores"
# a relative folder for the packages is the caller's, not the project's
mkdir -p "$work/clone/app/sub"
(cd "$work/clone/app/sub" && ../../cmake/package.sh --out rel >/dev/null 2>&1)
[ -d "$work/clone/app/sub/rel" ] || fail "package.sh --out rel, run in app/sub, made no app/sub/rel"
rm -rf "$work/clone/app/sub"
echo "// a change" >>"$work/clone/app/tarnelapp.cpp"
refused "a change to a committed file" "app/tarnelapp.cpp"
git -C "$work/clone" checkout -q -- app/tarnelapp.cpp
echo "int planted;" >"$work/clone/app/planted.cpp"
refused "a file never committed" "app/planted.cpp"
# ignored only by the user's own exclusions, which the next clone does not have
echo "planted.cpp" >>"$work/clone/.git/info/exclude"
refused "a file the user's own exclusions hide" "app/planted.cpp"
rm "$work/clone/app/planted.cpp"
echo "// a change" >>"$work/clone/app/tarnelapp.cpp"
git -C "$work/clone" update-index --assume-unchanged app/tarnelapp.cpp
refused "a change git was told to take as unchanged" "app/tarnelapp.cpp"
git -C "$work/clone" update-index --no-assume-unchanged app/tarnelapp.cpp
git -C "$work/clone" update-index --skip-worktree app/tarnelapp.cpp
refused "a change git was told to skip" "app/tarnelapp.cpp"

finish
