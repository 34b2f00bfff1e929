#!/bin/bash
# Builds tarnel.exe for 64- and 32-bit Windows and packs each, with a short read-me, into
# dist/tarnel-<version>-win64.zip and dist/tarnel-<version>-win32.zip. The version is the one
# the build gives the version block, from project() in CMakeLists.txt.
# Run as root on Debian 12; installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake/install-deps.sh

for arch in x86_64 i686; do
    cmake -S . -B "build/$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch-w64-mingw32.cmake" \
          -DCMAKE_BUILD_TYPE=Release >/dev/null
done
version="$(sed -n 's/^#define TARNEL_VERSION_STR "\(.*\)"$/\1/p' build/x86_64/res/version.h)"
case "$version" in
    *[0-9].*[0-9].*[0-9].*[0-9]) ;;
    *) echo "cannot read the version from build/x86_64/res/version.h" >&2; exit 1 ;;
esac

dist="$PWD/dist"
mkdir -p "$dist"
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

for target in x86_64:win64 i686:win32; do
    arch="${target%%:*}" name="${target##*:}"
    cmake --build "build/$arch" -j2 --target tarnel
    # a GUI program for its machine, with its manifest and version, needing nothing but Windows
    cmake/inspect-exe.sh "$arch" "build/$arch"

    rm -rf "$stage/$name"
    mkdir -p "$stage/$name"
    "$arch-w64-mingw32-strip" -o "$stage/$name/tarnel.exe" "build/$arch/tarnel.exe"
    # UTF-8 with a byte-order mark and CR LF line ends, so that Notepad shows it right
    { printf '\xef\xbb\xbf'; readme "$name" | sed 's/$/\r/'; } > "$stage/$name/README.txt"

    zipfile="$dist/tarnel-$version-$name.zip"
    rm -f "$zipfile"
    (cd "$stage/$name" && zip -q -X "$zipfile" tarnel.exe README.txt)
    echo "$zipfile"
done
