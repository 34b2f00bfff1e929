#!/bin/bash
# Builds the benchmark, has it make its corpora (once: they are reused), times the host's own
# find and grep on them, runs it under Wine and files its report into docs/performance.md,
# replacing the section of the same label and corpus. Run as root on Debian 12.
#   bench/run.sh [medium|large|wide|big|huge|txt|ordinary|all] [--folder PATH [--keyword WORD]] [--label NAME]
#                [--runs N] [--floor-share N] [--only MEASUREMENT]
#   bench/run.sh scan    the content scan's speed in the 64-bit build and in the 32-bit one, the
#                        latter under the emulated 32-bit Wine the tests use
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '5,6s/^#  //p' "$0" >&2; exit 2; }
corpus=medium
folder=""
label="Latest"
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
        medium|large|wide|big|huge|txt|ordinary|all|scan) corpus="$1"; shift ;;
        --folder) [ $# -ge 2 ] || usage; folder="$2"; shift 2 ;;
        --label) [ $# -ge 2 ] || usage; label="$2"; shift 2 ;;
        --keyword|--runs|--floor-share|--only) [ $# -ge 2 ] || usage; extra+=("$1" "$2"); shift 2 ;;
        *) usage ;;
    esac
done

# what else the machine was doing as the run began: the load averages over 1, 5 and 15 minutes
load="load average $(cut -d' ' -f1-3 /proc/loadavg | sed 's/ /, /g') as the run began"
cmake/install-deps.sh
cmake -S . -B build/x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/x86_64 -j2 --target tarnel_bench

# Files a report whose first line is its "## " title into docs/performance.md, in place of the
# section of the same title.
file_report() {
    local report="$1" doc=docs/performance.md title
    title="$(head -n 1 "$report")"
    if [ "${title#\#\# }" = "$title" ]; then
        echo "the benchmark gave no report" >&2
        return 1
    fi
    if [ ! -s "$doc" ]; then
        mkdir -p docs
        cat >"$doc" <<'HEAD'
# Performance

What tarnel costs against the least the system needs for the same work, measured by
`bench/run.sh` (see `bench/`) and written here from the benchmark's own output: each section is
one run, and a later run with the same label and corpus replaces it. tarnel and its baseline
take turns; a time is the median of a run's turns, and a ratio the median of tarnel's time over
its baseline's in each turn, so that load that comes and goes on a shared machine falls on both
alike. Absolute times vary from machine to machine and run to run. Memory is the peak working
set one run adds, each run in a process of its own. The cold-cache row drops the host's page
cache before every run, tarnel's and its baseline's alike, which takes root; without it the row
says why it was not measured.

HEAD
    fi
    awk -v title="$title" -v report="$report" '
        function emit() { while ((getline line < report) > 0) print line; done = 1 }
        $0 == title { emit(); skip = 1; next }
        skip && /^## / { skip = 0 }
        !skip { print }
        END { if (!done) emit() }
    ' "$doc" >"$doc.new"
    mv "$doc.new" "$doc"
    echo "filed under \"${title#\#\# }\" in $doc" >&2
}

if [ "$corpus" = scan ]; then
    # the 32-bit build's own benchmark, under the emulated 32-bit Wine of the tests
    wine32="${TARNEL_WINE32:-${HOME:-/root}/.cache/tarnel-wine32}"
    unset TARNEL_WINE32 TARNEL_WINE32_RECIPE
    cmake/wine32-setup.sh "$wine32"
    cmake -S . -B build/i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
          -DCMAKE_BUILD_TYPE=Release -DTARNEL_WINE32="$wine32" >/dev/null
    cmake --build build/i686 -j2 --target tarnel_bench
    speeds=build/scan-speeds.txt
    : >"$speeds"
    for arch in x86_64 i686; do
        (
            export WINEPREFIX="$PWD/build/$arch/wine-bench"
            [ "$arch" = x86_64 ] || export TARNEL_WINE32_RECIPE="$(cmake/wine32-setup.sh --folder "$wine32")"
            # ended however the run ends
            trap 'cmake/wine-server.sh stop "$WINEPREFIX"' EXIT
            cmake/wine-server.sh start "$WINEPREFIX" null
            . cmake/wine-env.sh
            echo "  $arch: the scan in memory" >&2
            wine "build/$arch/bench/tarnel_bench.exe" --scan-speed </dev/null | tr -d '\r' >>"$speeds"
        )
    done
    report=build/bench-report.md
    {
        echo "## Scan: the 64-bit and the 32-bit build"
        echo
        echo "$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores, $(uname -sr), $load; $(date -u '+%Y-%m-%d %H:%M')."
        echo "The content test's scan of text in memory for a keyword that is nowhere in it (\"xylophone\"): 256 KiB, the"
        echo "reader's largest block, fresh in the processor's cache as a read leaves it, scanned 1,024 times in pieces of"
        echo "64 KiB as the search takes them, with each set of loops the build can choose at run time; the median of 5"
        echo "runs in MB/s. The 64-bit build runs under Wine, the 32-bit one under Debian's 32-bit Wine emulated by qemu-i386 in"
        echo "user mode, as its tests run. That emulation runs the plain loops (unit by unit) at about a fifth of the speed"
        echo "they have on the processor, and SSE2 instructions, which it carries out one by one, at a fiftieth or less:"
        echo "its figures measure the emulation, not the 32-bit code, which on a processor runs the same SSE2 loops as the"
        echo "64-bit build, and the two builds' figures are not set against each other. Within each build, the wider"
        echo "loops against unit by unit show what choosing them at run time gains; a set the processor lacks is not run."
        echo
        echo "| text | loops | 64-bit | 32-bit, emulated |"
        echo "|---|---|---:|---:|"
        awk -F'\t' '$1 == "scan" { key = $3 "\t" $4; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
                                     speed[$2 "\t" key] = $5 }
            END { for (i = 1; i <= n; i++) { split(order[i], k, "\t"); a = speed["64\t" order[i]]; b = speed["32\t" order[i]]
                      printf "| %s | %s | %s | %s |\n", k[1], k[2], a != "" ? a " MB/s" : "-", b != "" ? b " MB/s" : "-" } }' "$speeds"
    } >"$report"
    cat "$report"
    file_report "$report"
    exit 0
fi

# A prefix of its own: the test runs stop their Wine server when they end, and would stop ours.
export WINEPREFIX="$PWD/build/x86_64/wine-bench"
trap 'cmake/wine-server.sh stop "$WINEPREFIX"' EXIT
cmake/wine-server.sh start "$WINEPREFIX" null
. cmake/wine-env.sh

bench=build/x86_64/bench/tarnel_bench.exe
mkdir -p build/bench-corpus
args=(--scratch "$(winepath -w "$PWD/build/bench-corpus")")
if [ -n "$folder" ]; then
    args+=(--folder "$(winepath -w "$(cd "$folder" && pwd)")")
    corpus=folder
else
    args+=("$corpus")
fi
args+=(${extra[@]+"${extra[@]}"})

# The median of 5 runs after a warm-up, in milliseconds.
median_ms() {
    local times=() i start
    for i in 0 1 2 3 4 5; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        [ "$i" -eq 0 ] || times+=($(( ($(date +%s%N) - start) / 1000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p | awk '{ printf "%.1f", $1 / 1000 }'
}

# The benchmark makes the corpora and says where they are, and which it made now, for the report
# to say; the host's tools then run natively on them.
host=()
making=()
while IFS=$'\t' read -r tag name root namekw contentkw made; do
    # how the corpora just made were written out, for the report to say
    [ "$tag" != settled ] || making+=(--settled "$name")
    [ "$tag" = corpus ] || continue
    [ "$made" != made ] || making+=(--made "$name")
    [ "$namekw" != - ] || continue
    unix="$(winepath -u "$root")"
    echo "  $name: host find and grep" >&2
    host+=(--host-find "$name=$(median_ms find "$unix" -iname "*$namekw*")")
    host+=(--host-grep "$name=$(median_ms grep -rlF --include='*.txt' "$contentkw" "$unix")")
done < <(wine "$bench" "${args[@]}" --generate </dev/null | tr -d '\r')

machine="$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores, $(uname -sr), $(wine --version) with the null graphics driver; $load"
report=build/bench-report.md
status=0
wine "$bench" "${args[@]}" ${host[@]+"${host[@]}"} ${making[@]+"${making[@]}"} --label "$label" --machine "$machine" </dev/null | tr -d '\r' >"$report" ||
    status=$?
cat "$report"

# docs/performance.md keeps one section per label and corpus; a new run replaces its own.
file_report "$report" || exit 1
exit $status
