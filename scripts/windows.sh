#!/usr/bin/env bash
# Cross-builds the four programs for 64-bit Windows with the Qt of scripts/windows-sdk.sh, puts
# the Qt libraries, plugins and translations beside them, and makes the NSIS installer.
#
#   scripts/windows.sh            fails when the Windows Qt is not there
#   scripts/windows.sh --if-sdk   says in one line that it skipped, and why, when it is not (CI)
#
# Results in build/windows (QUORIN_WINDOWS_BUILD): deploy/ holds the programs ready to run (or
# to copy to a Windows machine), quorin-studio-<version>-setup.exe installs them.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${QUORIN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorin-windows}
sdk=${QUORIN_WINDOWS_SDK:-$cache/sdk}
build=${QUORIN_WINDOWS_BUILD:-$repo/build/windows}
if_sdk=false
[ "${1:-}" = --if-sdk ] && if_sdk=true

# The parts of the SDK the programs link (scripts/windows-sdk.sh marks each finished one). No
# qtserialport: the serial port is the project's own on Windows. QtKeychain is optional: without
# it the window keeps its login password for the run only.
absent=()
for part in libsodium qtbase; do
  [ -f "$sdk/.done-$part" ] || absent+=("$part")
done
if [ ${#absent[@]} -gt 0 ]; then
  message="windows: skipped: no ${absent[*]} for Windows in $sdk (scripts/windows-sdk.sh builds them; docs/WINDOWS.md)"
  if $if_sdk; then
    echo "$message"
    exit 0
  fi
  echo "$message" >&2
  exit 1
fi

mingw=x86_64-w64-mingw32
stage=$build/stage
deploy=$build/deploy
# pkg-config must find the SDK's Windows libraries (libsodium), never the build machine's.
export PKG_CONFIG_LIBDIR=$sdk/lib/pkgconfig
export PKG_CONFIG_PATH=

cmake -S "$repo" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$sdk/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DQUORIN_BUILD_TESTS=OFF -DQUORIN_BUILD_BENCH=OFF
cmake --build "$build"
rm -rf "$stage" "$deploy"
cmake --install "$build" --prefix "$stage"
# On Windows the programs keep their data beside them (cmake/QuorinInstall.cmake): bin/ is all.
mv "$stage/bin" "$deploy"

# Qt's plugins in the folders Qt looks for beside the program, and qt.conf saying so; Qt's own
# translations (the standard dialogs' texts) from the build machine's Qt of the same version.
plugins=(platforms/qwindows styles/qwindowsvistastyle sqldrivers/qsqlite imageformats/qico
         tls/qschannelbackend networkinformation/qnetworklistmanager)
for plugin in "${plugins[@]}"; do
  if [ -f "$sdk/plugins/$plugin.dll" ]; then
    install -D -m 644 "$sdk/plugins/$plugin.dll" "$deploy/$plugin.dll"
  elif [ "$plugin" = platforms/qwindows ]; then
    echo "windows: the SDK has no Windows platform plugin" >&2
    exit 1
  fi
done
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' > "$deploy/qt.conf"
mkdir -p "$deploy/translations"
for qm in qtbase_uk.qm qtbase_en.qm; do
  [ -f "/usr/share/qt6/translations/$qm" ] && cp "/usr/share/qt6/translations/$qm" "$deploy/translations/"
done

# Every DLL the programs and plugins load, found in the SDK and the MinGW runtime; what is found
# in neither is Windows' own.
dll_folders=("$sdk/bin" "$sdk/lib" "/usr/lib/gcc/$mingw/12-posix" "/usr/$mingw/lib")
find_dll() {
  local name=$1 folder found
  for folder in "${dll_folders[@]}"; do
    found=$(find "$folder" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)
    [ -n "$found" ] && { echo "$found"; return; }
  done
}
queue=()
while IFS= read -r -d '' file; do queue+=("$file"); done \
  < <(find "$deploy" -iname '*.exe' -print0 -o -iname '*.dll' -print0)
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for name in $($mingw-objdump -p "$file" | awk '/DLL Name:/ { print $3 }'); do
    [ -e "$deploy/$name" ] && continue
    source=$(find_dll "$name")
    [ -n "$source" ] || continue
    cp "$source" "$deploy/$name"
    queue+=("$deploy/$name")
  done
done
find "$deploy" -iname '*.dll' -exec $mingw-strip --strip-unneeded {} +

version=$(sed -n 's/^#define QUORIN_VERSION "\(.*\)"$/\1/p' "$build/generated/QuorinVersion.h")
installer=$build/quorin-studio-$version-setup.exe
"$repo/scripts/windows-installer.sh" "$deploy" "$version" "$installer"
echo "windows: $installer ($(du -h "$installer" | cut -f1)); the programs are in $deploy"
