#!/bin/bash
# Whether a folder holds exactly what one packing makes (cmake/package.sh):
#   check-packing.sh FOLDER VERSION
# tarnel-VERSION-win64.zip, tarnel-VERSION-win32.zip and SHA256SUMS, which names those two and
# nothing else, each with its sum. Says what is missing, extra or wrong, and exits 1 if anything is.
set -uo pipefail
folder="$1"
version="$2"
zips=("tarnel-$version-win64.zip" "tarnel-$version-win32.zip")
status=0
wrong() { echo "check-packing.sh: $folder: $*" >&2; status=1; }

for name in "${zips[@]}" SHA256SUMS; do
    [ -f "$folder/$name" ] || wrong "no $name"
done
shopt -s dotglob nullglob
for file in "$folder"/*; do
    name="$(basename "$file")"
    case " ${zips[*]} SHA256SUMS " in
        *" $name "*) ;;
        *) wrong "holds $name, which a packing does not make" ;;
    esac
done
if [ -f "$folder/SHA256SUMS" ]; then
    named="$(sed -n 's/^[0-9a-f]\{64\}  //p' "$folder/SHA256SUMS" | sort)"
    lines="$(wc -l <"$folder/SHA256SUMS")"
    [ "$named" = "$(printf '%s\n' "${zips[@]}" | sort)" ] && [ "$lines" -eq 2 ] ||
        wrong "SHA256SUMS does not name exactly the two zips, each once: $(tr '\n' ' ' <"$folder/SHA256SUMS")"
    (cd "$folder" && sha256sum -c --quiet --strict SHA256SUMS >/dev/null 2>&1) ||
        wrong "SHA256SUMS does not verify (sha256sum -c)"
fi
exit $status
