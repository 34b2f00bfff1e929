# What each test of the scripts that takes the source folder begins with, sourced as
#   source "$(dirname "$0")/scripttest.sh" "$1"
# the source folder, a work folder removed at the end (a test with more to end sets its own trap),
# failures counted by fail, and the verdict given by finish.
set -uo pipefail
source_dir="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
finish() {
    [ "$failures" -eq 0 ] && echo "$(basename "$0"): passed"
    exit $((failures > 0))
}
