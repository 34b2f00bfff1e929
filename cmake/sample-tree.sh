#!/bin/bash
# Writes the small sample tree that the run command starts tarnel in: a few folders,
# names with spaces and Chinese, and .txt files in every encoding the program reads.
set -euo pipefail
root="$1"
mkdir -p "$root"
cd "$root"

utf16le() { printf '\xff\xfe'; printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE; }
utf16be() { printf '\xfe\xff'; printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE; }

mkdir -p "docs/meeting notes" "docs/报告" "photos/2026 trip" "code/src" ".hidden config"

printf 'Project plan\r\nmilestone one: reader\r\nmilestone two: search\r\n' > "docs/plan.txt"
printf '\xef\xbb\xbfMeeting, Monday\r\nWe agreed on the search keyword list.\r\nNext meeting: Friday\r\n' > "docs/meeting notes/monday, week 1.txt"
utf16le $'Weekly report\r\nThe search found every keyword.\r\n本周报告：搜索功能完成。\r\n' > "docs/报告/周报 UTF-16LE.txt"
utf16be $'Monthly report\r\nKeywords in big-endian text are found too.\r\n月度报告\r\n' > "docs/报告/月报 UTF-16BE.txt"
printf '%s' $'年度总结\r\n关键字：搜索\r\n' | iconv -f UTF-8 -t GBK > "docs/报告/年度总结 GBK.txt"
printf 'README\nThis folder holds holiday photos.\n' > "photos/README.TXT"
printf 'not really a picture\n' > "photos/2026 trip/beach.jpg"
printf 'not really a picture\n' > "photos/2026 trip/sunset.jpg"
printf 'int main() { return 0; }\n' > "code/src/main.cpp"
printf 'Build notes: run the keyword search from the tree.\n' > "code/notes.txt"
printf 'colour=blue\n' > ".hidden config/settings.txt"
