#!/bin/bash
# test.sh's steps end with it, however it ends (cmake/steps.sh, cmake/end-steps.sh):
#   steps_test.sh SOURCE_DIR
# A stand-in for test.sh starts steps that take a while to end on SIGTERM, each with a child, and
# is then interrupted twice (the second Ctrl-C while it ends its steps), or killed outright; a step
# that ignores SIGTERM is killed; and without its guard it starts nothing. The guard's judgement of
# a group (zombies, an id taken anew) and its stopping of Wine prefixes are tried on their own.
source "$(dirname "$0")/scripttest.sh" "$1"
trap 'kill -KILL -- $(cat "$work"/*.pid 2>/dev/null | sed "s/^/-/") 2>/dev/null; rm -rf "$work"' EXIT

# A step: on SIGTERM it notes so, takes two seconds to end, and its child ends with it.
# A stubborn step ignores SIGTERM.
cat >"$work/step.sh" <<'STEP'
#!/bin/bash
name="$1" events="$2"
sleep 1000 &
if [ "$name" = stubborn ]; then
    trap '' TERM
else
    trap 'echo "term $name" >>"$events"; sleep 2; kill $!; echo "end $name" >>"$events"; exit 0' TERM
fi
echo $$ >"$events.$name.pid"
while :; do wait; done
STEP
# the stand-in for test.sh
cat >"$work/run.sh" <<'RUN'
#!/bin/bash
set -euo pipefail
. "$1/cmake/steps.sh"
work="$2"
steps_begin "$work/state"
trap 'status=$?; trap - EXIT; steps_end; exit $status' EXIT
trap 'exit 130' INT
job a "$work/step.sh" a "$work/events"
job b "$work/step.sh" b "$work/events"
[ -z "${STUBBORN:-}" ] || job c "$work/step.sh" stubborn "$work/events"
# a step that has ended is forgotten, and only it
job short true
finish_job "$short"
echo ready >"$work/ready"
finish_job "$a"
RUN
chmod +x "$work/step.sh" "$work/run.sh"

start_run() {
    rm -f "$work/events" "$work/ready" "$work/state"
    TARNEL_STEP_END_LIMIT="${limit:-20}" setsid env --default-signal=INT "$work/run.sh" "$source_dir" "$work" </dev/null >"$work/run.log" 2>&1 &
    run=$!
    echo "$run" >"$work/run.pid"
    for _ in $(seq 100); do
        [ -e "$work/ready" ] && [ -e "$work/events.a.pid" ] && [ -e "$work/events.b.pid" ] &&
            { [ -z "${STUBBORN:-}" ] || [ -e "$work/events.stubborn.pid" ]; } && return 0
        sleep 0.1
    done
    fail "the stand-in did not start its steps"; cat "$work/run.log"
    return 1
}
. "$source_dir/cmake/steps.sh"
# Whether a process of a step's group is still alive (zombies aside); the group is the step's id.
steps_left() {
    local pid
    for pid in $(cat "$work"/events.*.pid); do
        if group_alive "$pid"; then return 0; fi
    done
    return 1
}
# the run's exit status in run_status once it has ended; "none" if it still runs after 30 s
wait_for_the_run() {
    for _ in $(seq 150); do
        # ended: gone, or a zombie until it is waited for
        state="$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$run/status" 2>/dev/null)"
        if [ -z "$state" ] || [ "$state" = Z ]; then
            wait "$run"
            run_status=$?
            return
        fi
        sleep 0.2
    done
    kill -KILL "$run"
    run_status=none
}
wait_for_the_guard() {
    for _ in $(seq 100); do [ -e "$work/state" ] || return 0; sleep 0.2; done
    return 1
}

# 1. Ctrl-C, and a second one while the steps are being ended.
if start_run; then
    # as a terminal sends it: to the whole foreground group
    kill -INT -- "-$run"
    sleep 0.5
    kill -INT -- "-$run"
    wait_for_the_run
    # the run ends once the guard has done
    [ ! -e "$work/state" ] || fail "double Ctrl-C: the run ended before its steps were ended"
    wait_for_the_guard || fail "double Ctrl-C: the steps were still being ended after 20 s"
    [ "$run_status" = 130 ] || fail "double Ctrl-C: the run exited $run_status, not 130"
    steps_left && fail "double Ctrl-C: a step or its child outlived the run"
    # every step is signalled before any is waited for
    [ "$(head -n 2 "$work/events" | sort | tr '\n' ' ')" = "term a term b " ] ||
        fail "double Ctrl-C: the steps were not all signalled first: $(tr '\n' ' ' <"$work/events")"
    rm -f "$work"/events.*.pid
fi

# 2. The run killed outright: its steps end all the same.
if start_run; then
    kill -KILL "$run"
    wait "$run" 2>/dev/null
    wait_for_the_guard || fail "SIGKILL: the steps were still being ended after 20 s"
    steps_left && fail "SIGKILL: a step or its child outlived the run"
    grep -q "end a" "$work/events" && grep -q "end b" "$work/events" ||
        fail "SIGKILL: the steps were not ended by SIGTERM: $(tr '\n' ' ' <"$work/events" 2>/dev/null)"
    rm -f "$work"/events.*.pid
fi

# 3. A step that ignores SIGTERM is killed once the others have had their time.
export STUBBORN=1
limit=3
if start_run; then
    kill -KILL "$run"
    wait "$run" 2>/dev/null
    wait_for_the_guard || fail "a stubborn step: the steps were still being ended after 20 s"
    steps_left && fail "a stubborn step outlived the run"
    rm -f "$work"/events.*.pid
fi
unset STUBBORN limit

# 4. A group whose processes have all ended is gone, though one stays a zombie unreaped.
bash -c 'setsid sleep 0.1 & echo $! >"$1"; exec sleep 5' zombie "$work/zombie" </dev/null &
zombie_parent=$!
sleep 1
zombie="$(cat "$work/zombie")"
grep -q '^State:[[:space:]]*Z' "/proc/$zombie/status" 2>/dev/null ||
    fail "the zombie of the test is not one: $(grep State "/proc/$zombie/status" 2>&1)"
group_alive "$zombie" && fail "group_alive took a group of a zombie alone for alive"
kill "$zombie_parent" 2>/dev/null
wait "$zombie_parent" 2>/dev/null

# 5. A group id that a new process has taken since the step's leader ended is left alone; a
#    step's own is ended. The guard tells them by the leader's start time.
setsid sleep 1000 </dev/null &
stranger=$!
setsid sleep 1000 </dev/null &
own=$!
echo "$stranger" >"$work/stranger.pid"; echo "$own" >"$work/own.pid"
sleep 0.2
# the 22nd field of the process's stat, its start time ("sleep" holds no space)
started() { cut -d ' ' -f 22 "/proc/$1/stat"; }
printf 'group\t%s\t%s\ngroup\t%s\t%s\n' "$stranger" "$(( $(started "$stranger") - 100 ))" \
    "$own" "$(started "$own")" >"$work/state"
TARNEL_STEP_END_LIMIT=5 bash "$source_dir/cmake/end-steps.sh" "$work/state" </dev/null 2>/dev/null
group_alive "$stranger" || fail "the guard ended a group whose id a new process had taken"
group_alive "$own" && fail "the guard left a step's own group running"
kill "$stranger" "$own" 2>/dev/null

# 6. The guard stops the Wine of each prefix still named, with its own recipe, and no other.
mkdir -p "$work/stub/cmake"
cp "$source_dir/cmake/steps.sh" "$source_dir/cmake/end-steps.sh" "$work/stub/cmake/"
printf '#!/bin/bash\necho "$* recipe=${TARNEL_WINE32_RECIPE:-}" >>"%s"\n' "$work/stops" \
    >"$work/stub/cmake/wine-server.sh"
chmod +x "$work/stub/cmake/wine-server.sh"
(
    . "$work/stub/cmake/steps.sh"
    steps_begin "$work/state"
    steps_wine /p64 /p64.log
    steps_wine /p32 /p32.log /recipe32
    steps_wine /done /done.log /recipe
    steps_unwine /done
    steps_end
)
[ "$(sort "$work/stops" 2>/dev/null | tr '\n' '|')" = "stop /p32 /p32.log recipe=/recipe32|stop /p64 /p64.log recipe=|" ] ||
    fail "the guard stopped: $(tr '\n' '|' <"$work/stops" 2>/dev/null)"

# 7. A group is alive while processes come and go: reading the process list as a process ends
#    must not make it look gone.
setsid sleep 1000 </dev/null &
alive=$!
echo "$alive" >"$work/alive.pid"
churn() { while :; do /bin/true; /bin/true; /bin/true; done; }
churn & churn1=$!
churn & churn2=$!
echo "$churn1" >"$work/churn1.pid"; echo "$churn2" >"$work/churn2.pid"
missed=0
for _ in $(seq 30); do group_alive "$alive" || missed=$((missed + 1)); done
kill "$churn1" "$churn2" "$alive"
wait "$alive" 2>/dev/null
[ "$missed" -eq 0 ] || fail "group_alive took a living group for gone $missed times in 30"
group_alive "$alive" && fail "group_alive took an ended group for alive"

# 8. Without its guard a run does not start its steps.
mkdir -p "$work/no-guard/cmake"
cp "$source_dir/cmake/steps.sh" "$work/no-guard/cmake/"
rm -f "$work"/events* "$work/ready"
"$work/run.sh" "$work/no-guard" "$work" </dev/null >"$work/run.log" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "no guard: the run passed"
grep -q "did not start" "$work/run.log" || fail "no guard: the run did not say that its guard is missing"
[ ! -e "$work/ready" ] || fail "no guard: the run started its steps"
rm -f "$work"/events.*.pid
finish
