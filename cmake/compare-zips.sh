#!/bin/bash
# Compares two zips byte for byte and, when they differ, says where: the first offset at which
# the zips differ and what lies there (a member's local header, data or central directory entry,
# and which field of the header), then each member whose own bytes differ, from which offset (in
# a Windows program, also what lies there and the first difference past the headers), and the
# text, a path say, that one holds and the other does not.
# Two files that are not zips, two programs say, are compared as they are.
#   cmake/compare-zips.sh FIRST.zip SECOND.zip
# Exits with 0 when they are identical, 1 when they differ, 2 when one cannot be read.
set -euo pipefail
export LC_ALL=C
if [ $# -ne 2 ] || [ ! -f "$1" ] || [ ! -f "$2" ]; then
    echo "usage: $0 FIRST.zip SECOND.zip" >&2
    exit 2
fi
first="$1" second="$2"

# the first offset (from 0) at which two files differ; nothing when they are identical
first_difference() {
    local out
    out="$(cmp -- "$1" "$2" 2>&1)" && return 0
    if [[ $out =~ differ:\ (byte|char)\ ([0-9]+) ]]; then
        echo $(( BASH_REMATCH[2] - 1 ))
    elif [[ $out =~ EOF\ on\ .*\ after\ (byte|char)\ ([0-9]+) ]]; then
        # one is the other's beginning: they differ where the shorter ends
        echo "${BASH_REMATCH[2]}"
    elif [[ $out =~ EOF\ on\ .*\ which\ is\ empty ]]; then
        echo 0
    else
        echo "$out" >&2
        return 2
    fi
}

# little-endian numbers of a file at an offset
u16() { od -An -tu2 -j "$2" -N2 --endian=little -- "$1" | tr -d ' '; }
u32() { od -An -tu4 -j "$2" -N4 --endian=little -- "$1" | tr -d ' '; }

# field names of a local header and of a central directory entry, by offset in the header
local_field() {
    case "$1" in
        0|1|2|3) echo "signature" ;;          4|5) echo "version needed" ;;
        6|7) echo "flags" ;;                  8|9) echo "compression method" ;;
        10|11) echo "modification time" ;;    12|13) echo "modification date" ;;
        14|15|16|17) echo "CRC-32" ;;         18|19|20|21) echo "compressed size" ;;
        22|23|24|25) echo "size" ;;           26|27) echo "name length" ;;
        28|29) echo "extra field length" ;;   *) echo "name or extra field" ;;
    esac
}
central_field() {
    case "$1" in
        0|1|2|3) echo "signature" ;;          4|5) echo "version made by" ;;
        6|7) echo "version needed" ;;         8|9) echo "flags" ;;
        10|11) echo "compression method" ;;   12|13) echo "modification time" ;;
        14|15) echo "modification date" ;;    16|17|18|19) echo "CRC-32" ;;
        20|21|22|23) echo "compressed size" ;; 24|25|26|27) echo "size" ;;
        28|29) echo "name length" ;;          30|31) echo "extra field length" ;;
        32|33) echo "comment length" ;;       34|35) echo "disk number" ;;
        36|37) echo "internal attributes" ;;  38|39|40|41) echo "external attributes (permissions)" ;;
        42|43|44|45) echo "local header offset" ;; *) echo "name, extra field or comment" ;;
    esac
}

# what lies at an offset of a zip, read from its central directory
zip_part() {
    local zip="$1" at="$2" end cd entries p i n e c lo csize name data
    end="$(grep -obUaP 'PK\x05\x06' -- "$zip" | tail -1 | cut -d: -f1)"
    [ -n "$end" ] || { echo "a file that is no zip (it has no end record)"; return; }
    entries="$(u16 "$zip" $((end + 10)))" cd="$(u32 "$zip" $((end + 16)))"
    (( at >= end )) && { echo "the end record"; return; }
    p=$cd
    for (( i = 0; i < entries; i++ )); do
        n="$(u16 "$zip" $((p + 28)))" e="$(u16 "$zip" $((p + 30)))" c="$(u16 "$zip" $((p + 32)))"
        csize="$(u32 "$zip" $((p + 20)))" lo="$(u32 "$zip" $((p + 42)))"
        name="$(dd if="$zip" bs=1 skip=$((p + 46)) count="$n" status=none)"
        if (( at >= p && at < p + 46 + n + e + c )); then
            echo "the central directory entry of $name, its $(central_field $((at - p)))"
            return
        fi
        data=$(( lo + 30 + $(u16 "$zip" $((lo + 26))) + $(u16 "$zip" $((lo + 28))) ))
        if (( at >= lo && at < data )); then
            echo "the local header of $name, its $(local_field $((at - lo)))"
            return
        fi
        if (( at >= data && at < data + csize )); then
            echo "the compressed data of $name, $((at - data)) bytes in"
            return
        fi
        p=$(( p + 46 + n + e + c ))
    done
    echo "no member's header or data"
}

# the offset of a Windows program's PE header; nothing for another file
pe_header() {
    local pe
    pe="$(u32 "$1" 60 2>/dev/null || true)"
    [ -n "$pe" ] && [ "$(dd if="$1" bs=1 skip="$pe" count=4 status=none | od -An -tx1 | tr -d ' ')" = 50450000 ] &&
        echo "$pe"
    return 0
}

# text (eight printable characters or more, three letters in a row among them) that one file
# holds and the other does not: a path, say
only_text() {
    comm -3 <(strings -a -n 8 -- "$1" | grep -E '[A-Za-z]{3}' | sort -u) \
            <(strings -a -n 8 -- "$2" | grep -E '[A-Za-z]{3}' | sort -u) |
        awk -F'\t' 'NF == 1 && n1 < 5 { one[n1++] = $1 } NF == 2 && n2 < 5 { two[n2++] = $2 }
            END { for (i = 0; i < n1; i++) print "    text in the first only:  \"" one[i] "\""
                  for (i = 0; i < n2; i++) print "    text in the second only: \"" two[i] "\"" }' || true
}

# what lies at an offset of a Windows program whose PE header is at offset pe: a header field,
# an entry of the section table, or a section's data
pe_place() {
    local exe="$1" at="$2" pe="$3" count table i entry name raw size field
    count="$(u16 "$exe" $((pe + 6)))"
    table=$(( pe + 24 + $(u16 "$exe" $((pe + 20))) ))
    if (( at < pe )); then echo "the DOS header and stub"; return; fi
    if (( at >= pe + 8 && at < pe + 12 )); then echo "the PE header's time stamp"; return; fi
    if (( at >= pe + 88 && at < pe + 92 )); then echo "the PE checksum"; return; fi
    if (( at < pe + 24 )); then echo "the PE file header"; return; fi
    if (( at < table )); then echo "the PE optional header, $((at - pe - 24)) bytes in"; return; fi
    for (( i = 0; i < count; i++ )); do
        entry=$(( table + 40 * i ))
        name="$(dd if="$exe" bs=1 skip="$entry" count=8 status=none | tr -d '\0')"
        raw="$(u32 "$exe" $((entry + 20)))" size="$(u32 "$exe" $((entry + 16)))"
        if (( at >= entry && at < entry + 40 )); then
            case $(( (at - entry) / 4 )) in
                2) field="size in memory" ;; 3) field="address" ;; 4) field="size in the file" ;;
                5) field="place in the file" ;; *) field="entry" ;;
            esac
            echo "the section table, $name's $field"
            return
        fi
        if (( at >= raw && at < raw + size )); then
            echo "the section $name, $((at - raw)) bytes in"
            return
        fi
    done
    echo "no section (the headers' padding, or symbols past the sections)"
}

# Where two files first differ. In a Windows program also what lies there and, when that is in
# the headers (a time stamp or a checksum, say), the first difference past them, in the sections,
# and the text that one holds and the other does not.
describe_bytes() {
    local one="$1" two="$2" at="$3" label="$4" pe headers past
    printf '%s from offset %d (0x%x)' "$label" "$at" "$at"
    pe="$(pe_header "$one")"
    if [ -n "$pe" ]; then
        printf ', %s' "$(pe_place "$one" "$at" "$pe")"
        # the size of the headers, in the optional header of 32- and 64-bit programs alike
        headers="$(u32 "$one" $((pe + 24 + 60)))"
        if (( at < headers )); then
            past="$(cmp -l -- "$one" "$two" 2>/dev/null |
                    awk -v h="$headers" '$1 - 1 >= h { print $1 - 1; exit }' || true)"
            if [ -n "$past" ]; then
                at=$past
                printf '; past the headers, from offset %d (0x%x), %s' "$at" "$at" "$(pe_place "$one" "$at" "$pe")"
            else
                printf '; past the headers they are the same'
            fi
        fi
    fi
    echo
    only_text "$one" "$two"
}

at="$(first_difference "$first" "$second")" || exit 2
[ -z "$at" ] && exit 0
# a file that starts with a local header is taken for a zip
if [ "$(head -c 4 -- "$first" | od -An -tx1 | tr -d ' ')" != 504b0304 ]; then
    describe_bytes "$first" "$second" "$at" "$first and $second differ"
    exit 1
fi
printf '%s and %s differ from offset %d (0x%x), in %s\n' "$first" "$second" "$at" "$at" \
    "$(zip_part "$first" "$at")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/1" "$work/2"
unzip -qq -o "$first" -d "$work/1" 2>/dev/null || echo "  $first cannot be unpacked"
unzip -qq -o "$second" -d "$work/2" 2>/dev/null || echo "  $second cannot be unpacked"
order1="$(zipinfo -1 "$first" 2>/dev/null | tr '\n' ' ' || true)"
order2="$(zipinfo -1 "$second" 2>/dev/null | tr '\n' ' ' || true)"
[ "$order1" = "$order2" ] || echo "  the members, in order: ${order1}in the first, ${order2}in the second"
members="$( { zipinfo -1 "$first" 2>/dev/null || true; zipinfo -1 "$second" 2>/dev/null || true; } | sort -u)"
while IFS= read -r name; do
    [ -n "$name" ] || continue
    if [ ! -f "$work/1/$name" ] || [ ! -f "$work/2/$name" ]; then
        echo "  $name: in one zip only"
        continue
    fi
    at="$(first_difference "$work/1/$name" "$work/2/$name")" || continue
    [ -n "$at" ] || continue
    describe_bytes "$work/1/$name" "$work/2/$name" "$at" "  $name: its bytes differ"
done <<<"$members"
# what zip recorded of each member beside its bytes: permissions, sizes, type, method, time
listing() {
    local out
    if out="$(zipinfo -l "$1" 2>/dev/null)"; then
        sed '1,2d;$d' <<<"$out"
    else
        echo "(its directory cannot be read)"
    fi
}
diff <(listing "$first") <(listing "$second") | sed -n 's/^</  first: /p; s/^>/  second:/p' || true
exit 1
