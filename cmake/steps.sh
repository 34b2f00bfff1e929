# Sourced by test.sh: runs its steps in process groups of their own and ends them on every way
# out, even when test.sh itself is killed outright (SIGKILL, out of memory).
#   steps_begin STATE   first: STATE is a file of this run's (the groups and Wine prefixes to end)
#   job VAR CMD...      starts CMD in the background, in a group of its own; its id in VAR
#   finish_job PID      waits for a job; it is then no longer running
#   steps_wine PREFIX LOG [RECIPE] / steps_unwine PREFIX
#                       a Wine prefix to stop at the end, with the emulated Wine's recipe if any
#   steps_end           last, from the EXIT trap: ends every job and Wine still running
# Ctrl-C reaches test.sh alone (the steps have no terminal, and a background job would ignore
# it anyway). The ending is done by cmake/end-steps.sh, started here and reading a pipe that only
# this script holds open: it begins when the script ends, however it ends, and ignores signals,
# so a second Ctrl-C cannot cut it short.

steps_begin() {
    steps_state="$1"
    : >"$steps_state"
    # fd 8: the pipe whose end tells the guard to end the steps; no step may hold it
    exec 8> >(exec setsid "$(dirname "${BASH_SOURCE[0]}")/end-steps.sh" "$steps_state" 8>&-)
    steps_guard=$!
}

job() {
    local var="$1"
    shift
    setsid "$@" </dev/null 8>&- &
    printf -v "$var" %s $!
    printf 'group\t%s\n' "$!" >>"$steps_state"
}

finish_job() {
    local pid="$1" rc=0
    wait "$pid" || rc=$?
    steps_forget "group" "$pid"
    return $rc
}

steps_wine() {
    printf 'wine\t%s\t%s\t%s\n' "$1" "$2" "${3:-}" >>"$steps_state"
}

steps_unwine() {
    steps_forget "wine" "$1"
}

steps_forget() {   # steps_forget KIND ID: the line of that kind and id leaves the state
    awk -F '\t' -v kind="$1" -v id="$2" '!($1 == kind && $2 == id)' "$steps_state" >"$steps_state.new"
    mv "$steps_state.new" "$steps_state"
}

# Whether a process of the group is alive: ended ones can stay as zombies here. A process that
# ends while the list is read makes cat fail; that says nothing of the group.
group_alive() {
    { cat /proc/[0-9]*/stat 2>/dev/null || true; } |
        awk -v group="$1" '{ sub(/^.*\) /, ""); if ($3 == group && $1 != "Z") found = 1 } END { exit !found }'
}

steps_end() {
    trap '' HUP INT TERM
    exec 8>&-
    wait "$steps_guard" 2>/dev/null || true
}
