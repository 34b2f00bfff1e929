#!/bin/bash
# cmake/wine-run.sh starts a test program again only where Wine itself could not start it:
#   wine_start_test.sh WINE_RUN PROGRAM
# WINE_RUN is a build's wine-run.sh, PROGRAM a test program of that build whose ApplicationObject
# tests pass. Each case puts a stand-in for wine first in PATH, which fails as the case says (or
# hands the start on to the real wine), start by start, and counts the starts.
set -uo pipefail
wine_run="$1"
program="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# the system's wine, past any folder of wrappers (cmake/wine-layout) already in PATH
real_wine=""
IFS=: read -r -a dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
    case "$dir" in */wine-layout) continue ;; esac
    if [ -x "$dir/wine" ]; then real_wine="$dir/wine"; break; fi
done
[ -n "$real_wine" ] || { echo "FAILED: no wine in PATH"; exit 1; }

mkdir -p "$work/bin"
cat >"$work/bin/wine" <<'FAKE'
#!/bin/bash
# FAKE_FAILS: how each start fails, in turn (a comma between two), and "-" for a start handed on
starts=$(( $(cat "$FAKE_STATE" 2>/dev/null || echo 0) + 1 ))
echo "$starts" >"$FAKE_STATE"
no_teb='err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018'
IFS=, read -r -a how <<<"$FAKE_FAILS"
case "${how[$((starts - 1))]:--}" in
    shared-user-data) echo "$no_teb" >&2; exit 1 ;;
    shared-user-data-code-3) echo "$no_teb" >&2; exit 3 ;;
    other-error) echo "wine: could not load kernel32.dll, status c0000135" >&2; exit 1 ;;
    # the program ran, and then a process it started could not be started
    after-the-program) "$FAKE_REAL_WINE" "$@"; echo "$no_teb" >&2; exit 1 ;;
esac
exec "$FAKE_REAL_WINE" "$@"
FAKE
chmod +x "$work/bin/wine"

failures=0
# case: how the starts fail in turn, the program's filter, then what is expected: the exit
# status (0 or "failed"), the number of starts, and the number of "started again"
cases=(
    "shared-user-data ApplicationObject.* 0 2 1"
    "shared-user-data,shared-user-data ApplicationObject.* 0 3 2"
    "shared-user-data,shared-user-data,shared-user-data ApplicationObject.* failed 3 2"
    "shared-user-data,other-error ApplicationObject.* failed 2 1"
    "shared-user-data-code-3 ApplicationObject.* failed 1 0"
    "other-error ApplicationObject.* failed 1 0"
    "after-the-program ApplicationObject.* failed 1 0"
    "- NoSuchSuite.NoSuchTest failed 1 0"
)
for case in "${cases[@]}"; do
    read -r fails filter want_status want_starts want_again <<<"$case"
    rm -f "$work/starts"
    FAKE_FAILS="$fails" FAKE_STATE="$work/starts" FAKE_REAL_WINE="$real_wine" \
        PATH="$work/bin:$PATH" "$wine_run" "$program" "--gtest_filter=$filter" \
        </dev/null >"$work/out" 2>&1
    status=$?
    starts="$(cat "$work/starts" 2>/dev/null || echo 0)"
    again="$(grep -c "^wine-run.sh: Wine could not start .*: started again" "$work/out")"
    # each says which program, and which of its tests, was started again
    named="$(grep -cF "wine-run.sh: Wine could not start $program --gtest_filter=$filter (" "$work/out")"
    got_status=$status
    [ "$want_status" != failed ] || [ "$status" -eq 0 ] || got_status=failed
    if [ "$got_status" != "$want_status" ] || [ "$starts" != "$want_starts" ] ||
       [ "$again" != "$want_again" ] || [ "$named" -lt "$again" ]; then
        echo "FAILED: starts failing $fails, filter $filter: exit $status, $starts starts," \
             "$again said started again ($named naming the program and filter); expected exit" \
             "$want_status, $want_starts starts, $want_again"
        sed 's/^/    /' "$work/out"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "wine_start_test.sh: passed (${#cases[@]} cases)"
exit $((failures > 0))
