#!/bin/bash
# Passes when a command fails and says so in its own words:
#   fails_saying.sh WORDS COMMAND...
# A command that exits non-zero for another reason (Wine that could not start it, say) fails.
words="$1"
shift
output="$("$@" 2>&1)"
status=$?
printf '%s\n' "$output"
if [ "$status" -eq 0 ]; then
    echo "FAILED: the command passed: $*"
    exit 1
fi
if ! grep -qF -- "$words" <<<"$output"; then
    echo "FAILED: the command exited $status without saying \"$words\": $*"
    exit 1
fi
