#!/usr/bin/env bash
# Makes the NSIS installer of the programs in DEPLOY (scripts/windows.sh; tests/packaging tries
# it under Wine with stand-in programs).
#
#   scripts/windows-installer.sh DEPLOY VERSION INSTALLER
#
# Beside INSTALLER it leaves the icons and the uninstaller's list of the deployed files.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 DEPLOY VERSION INSTALLER" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
deploy=$(cd "$1" && pwd)
version=$2
installer=$3
work=$(cd "$(dirname "$installer")" && pwd)

# The icons of the Start menu and the file types, from the same pictures as the Linux icons.
icons=$work/icons
mkdir -p "$icons"
for program in quorin-configurator quorin-bootloader; do
  icotool -c -o "$icons/$program.ico" \
    "$repo"/resources/icons/{16,24,32,48,64,128,256}/"$program.png"
done

# The uninstaller's list: each deployed file, then each folder, deepest first.
files=$work/deployed-files.nsh
(
  cd "$deploy"
  find . -type f | sed 's|^\./||' | sort | while IFS= read -r path; do
    printf 'Delete "$INSTDIR\\%s"\n' "${path//\//\\}"
  done
  find . -mindepth 1 -type d | sed 's|^\./||' | sort -r | while IFS= read -r path; do
    printf 'RMDir "$INSTDIR\\%s"\n' "${path//\//\\}"
  done
) > "$files"

makensis -V2 -DVERSION="$version" -DDEPLOY="$deploy" -DICONS="$icons" -DFILES="$files" \
  -DOUTFILE="$installer" "$repo/packaging/windows/quorin-studio.nsi"
