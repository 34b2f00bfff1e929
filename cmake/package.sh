#!/bin/bash
# Builds tarnel.exe for 64- and 32-bit Windows and packs each, with a short read-me, into
# dist/tarnel-<version>-win64.zip and dist/tarnel-<version>-win32.zip, with their SHA-256 sums in
# dist/SHA256SUMS (as sha256sum -c reads them). The version is the one the build gives the
# version block, from project() in CMakeLists.txt.
#   cmake/package.sh [--out FOLDER]    the zips and SHA256SUMS go to FOLDER in place of dist/
# One commit packs to the same bytes wherever, whenever and by whomever it is built: every time
# in them is the commit's (SOURCE_DATE_EPOCH when set, else the commit's time from git).
# cmake/check-reproducible.sh shows it.
# Run as root on Debian 12; installs what is missing.
set -euo pipefail
dist="$(dirname "$0")/../dist"
if [ "${1:-}" = --out ] && [ -n "${2:-}" ]; then
    dist="$2"
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--out FOLDER]" >&2
    exit 2
fi
case "$dist" in /*) ;; *) dist="$PWD/$dist" ;; esac
cd "$(dirname "$0")/.."
# A release is its commit: a change or a file not committed would be packed under the commit's
# time and version, in bytes the commit does not build. What is not committed is judged by git and
# the project's own .gitignore alone (not a user's own exclusions), including files git was told
# to take as unchanged. (A tree without git history is packed as it is, with SOURCE_DATE_EPOCH:
# see the README.)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    changes="$(git status --porcelain --untracked-files=no -- . &&
               git ls-files --others --exclude-per-directory=.gitignore -- . | sed 's/^/?? /' &&
               git ls-files -v -- . | awk '/^([a-z]|S) / { sub(/^. /, "taken as unchanged: "); print }')" ||
        { echo "package.sh: git cannot say what the work tree holds" >&2; exit 1; }
    if [ -n "$changes" ]; then
        echo "package.sh: not packed: the work tree holds changes or files that are not committed;" \
             "a release is made from a commit alone. Commit them, or set them aside" \
             "(git stash --include-untracked), and pack again:" >&2
        printf '%s\n' "$changes" | sed 's/^/  /' >&2
        exit 1
    fi
fi
mkdir -p "$dist"
cmake/install-deps.sh

# read by CMakeLists.txt (the time in the programs' headers), by strip, which writes that time
# anew, and below for the zip entries' times
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null)" || {
        echo "package.sh: git gives no commit time here: set SOURCE_DATE_EPOCH to the commit's time" >&2
        exit 1
    }
fi
case "$SOURCE_DATE_EPOCH" in
    ""|*[!0-9]*)
        echo "package.sh: SOURCE_DATE_EPOCH is not a count of seconds: $SOURCE_DATE_EPOCH" >&2
        exit 1 ;;
esac
export SOURCE_DATE_EPOCH

for arch in x86_64 i686; do
    cmake -S . -B "build/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch-w64-mingw32.cmake" \
          -DCMAKE_BUILD_TYPE=Release >/dev/null
done
version="$(sed -n 's/^#define TARNEL_VERSION_STR "\(.*\)"$/\1/p' build/x86_64/res/version.h)"
case "$version" in
    *[0-9].*[0-9].*[0-9].*[0-9]) ;;
    *) echo "cannot read the version from build/x86_64/res/version.h" >&2; exit 1 ;;
esac

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

readme() {
    cat <<EOF
tarnel $version ($1)

tarnel 是一个小巧的 Windows 文件查找工具。
安装：把压缩包解压到任意文件夹，运行 tarnel.exe。左边的文件夹树从 tarnel.exe 所在的文件夹开始，
所以把它放进要查找的文件夹即可。除 Windows（Vista 或更新版本）外不需要任何其他软件；
程序不保存设置，也不写任何文件。删除该文件夹即可卸载。

用法：在关键字框中输入关键字，在树中选择一个文件夹，单击“搜索文件名”。
按钮右侧的箭头打开菜单，可改为“搜索文件内容”（同时查找 .txt 文件的内容）。
双击结果中的 .txt 文件可在窗口中查看其内容；右键单击结果可用记事本、默认程序或资源管理器打开。

tarnel is a small file finder for Windows.
Install: unzip anywhere and run tarnel.exe. The folder tree starts at the folder that holds
tarnel.exe, so put it in the folder you want to search. It needs nothing but Windows (Vista or
later); it keeps no settings and writes no files. Delete the folder to uninstall.

Use: type a keyword, pick a folder in the tree and click 搜索文件名 (search file names).
The arrow at the button's right opens a menu with 搜索文件内容, which also searches the text of
.txt files. Double-click a .txt result to read it in the window; right-click a result to open it
in Notepad, with its associated program, or selected in Explorer.
EOF
}

zips=()
for target in x86_64:win64 i686:win32; do
    arch="${target%%:*}" name="${target##*:}"
    cmake --build "build/$arch" -j2 --target tarnel

    rm -rf "$stage/$name"
    mkdir -p "$stage/$name"
    "$arch-w64-mingw32-strip" -o "$stage/$name/tarnel.exe" "build/$arch/tarnel.exe"
    # what goes into the zip: a GUI program for its machine, with its manifest and version,
    # needing nothing but Windows
    cmake/inspect-exe.sh "$arch" "build/$arch" "$stage/$name/tarnel.exe"
    # UTF-8 with a byte-order mark and CR LF line ends, so that Notepad shows it right
    { printf '\xef\xbb\xbf'; readme "$name" | sed 's/$/\r/'; } > "$stage/$name/README.txt"

    # What zip records of a file beyond its bytes: the permissions, and the time, which it
    # writes as a local time (hence TZ). -X leaves out the owner and the extra time fields; the
    # files go in in a fixed order; ZIP and ZIPOPT would add options of the caller's.
    chmod 0755 "$stage/$name/tarnel.exe"
    chmod 0644 "$stage/$name/README.txt"
    touch -d "@$SOURCE_DATE_EPOCH" "$stage/$name/tarnel.exe" "$stage/$name/README.txt"
    zipfile="$dist/tarnel-$version-$name.zip"
    rm -f "$zipfile"
    (cd "$stage/$name" && env -u ZIP -u ZIPOPT TZ=UTC0 zip -q -X "$zipfile" tarnel.exe README.txt)
    zips+=("$(basename "$zipfile")")
    echo "$zipfile"
done
(cd "$dist" && sha256sum "${zips[@]}" > SHA256SUMS)
echo "$dist/SHA256SUMS"
