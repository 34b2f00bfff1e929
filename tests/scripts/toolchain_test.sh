#!/bin/bash
# A build tree keeps the toolchain of its first configure (CMakeLists.txt):
#   toolchain_test.sh SOURCE_DIR
# Configured again with the same toolchain, given as the scripts give it (relative) or by its full
# path, it goes on without a warning; given another, the configure stops and names both, and the
# next configure goes on with the tree's own.
source "$(dirname "$0")/scripttest.sh" "$1"
own=cmake/toolchain-x86_64-w64-mingw32.cmake
other=cmake/toolchain-i686-w64-mingw32.cmake

configure() {   # configure WHAT [ARGUMENTS...]: the output in $work/said, the status in $status
    local what="$1"
    shift
    (cd "$source_dir" && cmake -S . -B "$work/tree" -DTARNEL_BUILD_TESTS=OFF -DTARNEL_BUILD_BENCH=OFF "$@") \
        >"$work/said" 2>&1
    status=$?
}
expect_quiet() {
    [ "$status" -eq 0 ] || { fail "$1: the configure failed"; sed 's/^/    /' "$work/said"; }
    if grep -qi "warning" "$work/said"; then fail "$1: the configure warned"; sed 's/^/    /' "$work/said"; fi
}

configure first -DCMAKE_TOOLCHAIN_FILE="$own"
expect_quiet "a new tree"
configure again -DCMAKE_TOOLCHAIN_FILE="$own"
expect_quiet "the same toolchain again"
configure full -DCMAKE_TOOLCHAIN_FILE="$source_dir/$own"
expect_quiet "the same toolchain by its full path"
configure other -DCMAKE_TOOLCHAIN_FILE="$other"
if [ "$status" -eq 0 ]; then
    fail "another toolchain was taken"
elif ! grep -q "toolchain-x86_64" "$work/said" || ! grep -q "toolchain-i686" "$work/said"; then
    fail "another toolchain: the configure did not name both"; sed 's/^/    /' "$work/said"
fi
configure plain
expect_quiet "a configure after the refusal"
grep -q 'CMAKE_SYSTEM_PROCESSOR "x86_64"' "$work/tree/CMakeFiles/"*/CMakeSystem.cmake ||
    fail "the tree is no longer for x86_64"

finish
