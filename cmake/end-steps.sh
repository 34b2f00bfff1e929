#!/bin/bash
# Ends what a run of test.sh started (cmake/steps.sh starts it):
#   end-steps.sh STATE    waits until its standard input ends, then ends every process group and
#                         stops the Wine of every prefix that STATE still names
# Its input is a pipe that test.sh alone holds open, so it ends when test.sh ends, however that
# happens. Signals are ignored: once begun, the ending is not cut short. Every group is signalled
# first, then they are waited for, at most 90 s (TARNEL_STEP_END_LIMIT), and those still there
# are killed.
set -uo pipefail
trap '' HUP INT TERM
state="$1"
cmake="$(cd "$(dirname "$0")" && pwd)"
. "$cmake/steps.sh"
: >"$state.guard"
cat >/dev/null

groups=()
prefixes=0
while IFS=$'\t' read -r kind id started; do
    case "$kind" in
        group)
            # a leader that began at another time has taken over a finished step's id
            now="$(steps_start_time "$id")"
            [ -z "$now" ] || [ -z "$started" ] || [ "$now" = "$started" ] || continue
            groups+=("$id") ;;
        wine) prefixes=$((prefixes + 1)) ;;
    esac
done <"$state"
if [ ${#groups[@]} -gt 0 ] || [ $prefixes -gt 0 ]; then
    echo "test.sh: ending what it started: ${#groups[@]} step(s) still running (at most" \
         "${TARNEL_STEP_END_LIMIT:-90} s), then the Wine of $prefixes prefix(es)" >&2
fi
for pid in ${groups[@]+"${groups[@]}"}; do
    kill -TERM -- "-$pid" 2>/dev/null || true
done
# a lane ends its own Wine on the way out
any_alive() {
    local pid
    for pid in ${groups[@]+"${groups[@]}"}; do
        if group_alive "$pid"; then return 0; fi
    done
    return 1
}
limit="${TARNEL_STEP_END_LIMIT:-90}"
waited=0
while [ $waited -lt "$limit" ] && any_alive; do sleep 1; waited=$((waited + 1)); done
for pid in ${groups[@]+"${groups[@]}"}; do
    ! group_alive "$pid" || kill -KILL -- "-$pid" 2>/dev/null || true
done
while IFS=$'\t' read -r kind prefix log recipe; do
    [ "$kind" = wine ] || continue
    TARNEL_WINE32_RECIPE="$recipe" "$cmake/wine-server.sh" stop "$prefix" "$log" </dev/null || true
done <"$state"
rm -f "$state" "$state.guard"
