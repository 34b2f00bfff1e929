#!/bin/bash
# The Wine of the scripts runs with its address space laid out without randomisation
# (cmake/wine-env.sh, cmake/wine-layout/):
#   wine_layout_test.sh SOURCE_DIR
# A stand-in for wine, first in PATH, prints the personality it runs with. Through wine-env.sh it
# must have ADDR_NO_RANDOMIZE (0x0040000), with another tree's wine-layout/ in PATH too; where
# setarch -R is refused, wine-env.sh says so and the stand-in runs as it is.
source "$(dirname "$0")/scripttest.sh" "$1"

mkdir -p "$work/bin" "$work/refusing" "$work/other/wine-layout"
printf '#!/bin/sh\ncat /proc/self/personality\n' >"$work/bin/wine"
printf '#!/bin/sh\ncat /proc/self/personality\n' >"$work/bin/wine-stable"
# another tree's wrapper, as a shell that sourced another tree's wine-env.sh would have it
cp "$source_dir/cmake/wine-layout/wine" "$work/other/wine-layout/wine"
# a setarch that refuses the setting, as a container's seccomp profile may
printf '#!/bin/sh\nfor a; do [ "$a" = -R ] && { echo "setarch: failed to set personality" >&2; exit 1; }; done\nexec /usr/bin/setarch "$@"\n' \
    >"$work/refusing/setarch"
chmod +x "$work"/bin/* "$work/other/wine-layout/wine" "$work/refusing/setarch"

run() {   # run PATH_BEFORE NAME: NAME run through wine-env.sh; prints "WINE PERSONALITY", errors in $work/said
    (
        PATH="$1:$PATH"
        here="$source_dir/cmake"
        WINEPREFIX="$work/prefix"
        . "$source_dir/cmake/wine-env.sh"
        echo "$(command -v "$2") $(timeout 20 "$2")"
    ) 2>"$work/said"
}
unrandomised() { [ $(( 0x$1 & 0x0040000 )) -ne 0 ]; }

for name in wine wine-stable; do
    read -r wine personality < <(run "$work/bin" "$name")
    [ "$wine" = "$source_dir/cmake/wine-layout/$name" ] || fail "$name is $wine, not the wrapper of this tree"
    unrandomised "${personality:-0}" || fail "$name ran with personality ${personality:-none}, randomised"
done
read -r wine personality < <(run "$work/other/wine-layout:$work/bin" wine)
[ "$wine" = "$source_dir/cmake/wine-layout/wine" ] || fail "with another tree's wrapper in PATH, wine is $wine"
unrandomised "${personality:-0}" || fail "with another tree's wrapper in PATH: personality ${personality:-none}"

read -r wine personality < <(run "$work/refusing:$work/bin" wine)
[ "$wine" = "$work/bin/wine" ] || fail "where setarch -R is refused, wine is $wine, not Wine itself"
unrandomised "${personality:-0}" && fail "where setarch -R is refused, the personality says otherwise: $personality"
grep -q "refuses setarch -R" "$work/said" || fail "where setarch -R is refused, wine-env.sh does not say so"

finish
