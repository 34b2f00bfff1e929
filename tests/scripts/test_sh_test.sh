#!/bin/bash
# test.sh runs what it says and says what it leaves out:
#   test_sh_test.sh SOURCE_DIR
# test.sh runs in a repository of its own whose steps are stand-ins (the set-up, the builds,
# ctest, the 32-bit lane, the Wine servers, the reproducibility check) that note how they were
# called and fail when told to. The steps' own machinery (cmake/steps.sh, cmake/end-steps.sh)
# is the real one.
source "$(dirname "$0")/scripttest.sh" "$1"

tree="$work/tree"
mkdir -p "$tree/cmake" "$work/bin"
cp "$source_dir/test.sh" "$tree/"
cp "$source_dir/cmake/steps.sh" "$source_dir/cmake/end-steps.sh" "$tree/cmake/"
# stand_in NAME [BODY]: a program that notes its name and arguments in $work/calls, then runs BODY
stand_in() {
    printf '#!/bin/bash\necho "%s $*" >>"%s"\n%s\n' "${1##*/}" "$work/calls" "${2:-}" >"$1"
    chmod +x "$1"
}
stand_in "$tree/cmake/install-deps.sh"
stand_in "$tree/cmake/wine32-setup.sh" '[ "${1:-}" != --folder ] || echo /recipe'
stand_in "$tree/cmake/inspect-exe.sh"
stand_in "$tree/cmake/wine-server.sh"
stand_in "$tree/cmake/check-reproducible.sh" 'exit ${FAKE_CHECK_STATUS:-0}'
# ctest and the 32-bit lane write a log of their run, with as many starts made again as told
log_of_run='mkdir -p "$dir/Testing/Temporary"
for ((i = 0; i < ${FAKE_RESTARTS:-0}; i++)); do
    echo "wine-run.sh: Wine could not start x.exe --gtest_filter=A.* (\"failed to map the shared user data\", before any of its code ran): started again, start 2 of 3"
done >"$dir/Testing/Temporary/LastTest.log"'
stand_in "$tree/cmake/test-i686.sh" "dir=\"\$1\"; $log_of_run"'
exit ${FAKE_LANE_STATUS:-0}'
stand_in "$work/bin/ctest" "dir=\"\$2\"; $log_of_run"'
exit ${FAKE_CTEST_STATUS:-0}'
stand_in "$work/bin/cmake"
printf '/build/\n' >"$tree/.gitignore"
git -C "$tree" init -q && git -C "$tree" add -A &&
    git -C "$tree" -c user.name=test -c user.email=test@invalid commit -q -m fixture ||
    { echo "FAILED: cannot make the repository"; exit 1; }

# run_test_sh [ARGUMENTS...]: test.sh's output in $work/said, its status in $status
run_test_sh() {
    : >"$work/calls"
    (cd "$tree" && PATH="$work/bin:$PATH" TARNEL_WINE32="$work/wine32" ./test.sh "$@") >"$work/said" 2>&1
    status=$?
}
called() { grep -q "^$1" "$work/calls"; }
said() { grep -qF -- "$1" "$work/said"; }
show() { sed 's/^/    /' "$work/said"; echo "    calls:"; sed 's/^/      /' "$work/calls"; }

# 1. Options that run no test are refused before anything starts.
for option in -N --show-only --show-only=json-v1 --print-labels --version --help; do
    run_test_sh "$option"
    { [ "$status" -eq 2 ] && [ ! -s "$work/calls" ]; } ||
        { fail "test.sh $option: exit $status, or something ran"; show; }
done

# 2. A full run on a committed tree: both lanes and the reproducibility check, each lane's log read.
FAKE_RESTARTS=2 run_test_sh
if [ "$status" -ne 0 ] || ! called "ctest --test-dir build/x86_64" || ! called "test-i686.sh build/i686" ||
   ! called check-reproducible.sh || said "left out"; then
    fail "a full run: exit $status, or a lane or the check missing, or something said left out"; show
fi
said "build/x86_64: Wine could not start a test program 2 times" &&
    said "build/i686: Wine could not start a test program 2 times" ||
    { fail "a full run: the starts made again are not counted for each lane"; show; }
called "wine-server.sh start $tree/build/x86_64/wine-test" && called "wine-server.sh stop $tree/build/x86_64/wine-test" ||
    { fail "a full run: the 64-bit lane's Wine was not started and stopped"; show; }
FAKE_RESTARTS=0 run_test_sh
said "could not start" && { fail "a run with no start made again speaks of one"; show; }

# 3. Each way of failing fails the run.
for how in FAKE_CTEST_STATUS=8 FAKE_LANE_STATUS=8 FAKE_CHECK_STATUS=1; do
    env "$how" bash -c "$(declare -f run_test_sh); work='$work' tree='$tree' run_test_sh; exit \$status"
    status=$?
    [ "$status" -ne 0 ] || { fail "$how: the run passed"; show; }
done

# 4. Chosen tests: both lanes get the arguments, and the check is left out, said so.
run_test_sh -R Journey
if [ "$status" -ne 0 ] || ! called "ctest --test-dir build/x86_64 --output-on-failure --no-tests=error -j2 -R Journey" ||
   ! called "test-i686.sh build/i686 -R Journey" || called check-reproducible.sh ||
   ! said "reproducibility check is left out"; then
    fail "test.sh -R Journey"; show
fi

# 5. The 32-bit lane alone: said so, and nothing of the 64-bit lane's.
run_test_sh --i686-only
if [ "$status" -ne 0 ] || called "ctest" || called check-reproducible.sh || ! called "test-i686.sh" ||
   ! said "the 64-bit build's tests and the reproducibility check are left out"; then
    fail "test.sh --i686-only"; show
fi

# 6. A work tree with something not committed: the check is left out, said so.
echo change >"$tree/planted.txt"
run_test_sh
if [ "$status" -ne 0 ] || called check-reproducible.sh || ! said "changes not committed"; then
    fail "a full run on a tree with a file not committed"; show
fi
rm "$tree/planted.txt"

# 7. One run at a time in a tree.
exec 6>"$tree/build/.test.lock"
flock -n 6
run_test_sh
{ [ "$status" -ne 0 ] && said "another run of test.sh" && ! called "ctest"; } ||
    { fail "a second run in a tree in use went on"; show; }
exec 6>&-

finish
