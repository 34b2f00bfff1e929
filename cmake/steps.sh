# Sourced by test.sh: runs its steps in process groups of their own and ends them on every way
# out, even when test.sh itself is killed outright (SIGKILL, out of memory).
#   steps_begin STATE   first: STATE is a file of this run's (the groups and Wine prefixes to end)
#   job VAR CMD...      starts CMD in the background, in a group of its own; its id in VAR
#   finish_job PID      waits for a job; it is then no longer running
#   steps_wine PREFIX LOG [RECIPE] / steps_unwine PREFIX
#                       a Wine prefix to stop at the end, with the emulated Wine's recipe if any
#   steps_end           last, from the EXIT trap: ends every job and Wine still running
# Ctrl-C reaches test.sh alone (the steps have no terminal, and a background job would ignore
# it anyway). The ending is done by a guard, cmake/end-steps.sh, started here in a session of its
# own and reading a pipe that only this script holds open (fd 8): it begins when the script ends,
# however it ends, and ignores signals, so a second Ctrl-C cannot cut it short.

steps_begin() {
    local waited=0
    steps_state="$1"
    : >"$steps_state"
    rm -f "$steps_state.guard"
    exec 8> >(exec setsid bash "$(dirname "${BASH_SOURCE[0]}")/end-steps.sh" "$steps_state" 8>&-)
    steps_guard=$!
    # the guard says it is there; without it nothing would end the steps
    while [ ! -e "$steps_state.guard" ]; do
        if [ $waited -ge 300 ] || ! kill -0 "$steps_guard" 2>/dev/null; then
            echo "${0##*/}: the guard that ends the steps (cmake/end-steps.sh) did not start" >&2
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
}

job() {
    local var="$1" started
    shift
    setsid "$@" </dev/null 7>&- 8>&- &
    printf -v "$var" %s $!
    # when the leader began: a group id seen later with another leader is not this step's
    started="$(steps_start_time "$!")"
    printf 'group\t%s\t%s\n' "$!" "$started" >>"$steps_state"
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

# The time a process began (in clock ticks since boot), empty if it is gone.
steps_start_time() {
    local stat
    stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
    stat="${stat##*) }"
    set -- $stat
    echo "${20}"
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
    # a guard that died before its work was done: do it here
    if [ -e "$steps_state" ]; then
        bash "$(dirname "${BASH_SOURCE[0]}")/end-steps.sh" "$steps_state" </dev/null
    fi
}
