#!/usr/bin/env bash
# The Windows installer under Wine, with stand-in programs (any Windows program of the build
# under the real programs' names): a silent install puts the files, the Start-menu entries, the
# .zor/.zlg file types and the uninstall entry in place; the silent uninstall takes exactly
# those away again and leaves a file of the user's in the folder alone.
#
#   windows_installer_test.sh SOURCE_DIR STAND_IN_EXE WORK_DIR
set -euo pipefail

source_dir=$1
stand_in=$2
work=$3
wine_run=$source_dir/cmake/wine-run.sh
rm -rf "$work"
mkdir -p "$work/deploy/platforms"
export QUORIN_WINEPREFIX=$work/wine

for program in quorin-configurator quorin-bootloader quorin quorin-panel-sim; do
  cp "$stand_in" "$work/deploy/$program.exe"
done
cp "$stand_in" "$work/deploy/platforms/qwindows.dll"
cp "$source_dir/resources/1_Start.zor" "$work/deploy/"

"$source_dir/scripts/windows-installer.sh" "$work/deploy" 0.0 "$work/setup.exe"

fail() { echo "FAIL: $*" >&2; exit 1; }
program_files=$QUORIN_WINEPREFIX/drive_c/Program\ Files/QUORIN\ Studio
start_menu=$QUORIN_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/QUORIN\ Studio
# reg_value KEY: the default value of a key of HKLM\Software\Classes, empty when there is none.
reg_value() {
  "$wine_run" reg query "HKLM\\Software\\Classes\\$1" /ve 2>/dev/null |
    sed -n 's/.*REG_SZ[[:space:]]*//p' | tr -d '\r'
}

"$wine_run" "$work/setup.exe" /S
for file in quorin-configurator.exe quorin-bootloader.exe quorin.exe quorin-panel-sim.exe \
            1_Start.zor platforms/qwindows.dll icons/quorin-configurator.ico uninstall.exe; do
  [ -f "$program_files/$file" ] || fail "not installed: $file"
done
for link in "QUORIN Configurator" "QUORIN Bootloader" "Uninstall QUORIN Studio"; do
  [ -f "$start_menu/$link.lnk" ] || fail "no Start-menu entry $link"
done
[ "$(reg_value .zor)" = QuorinStudio.Configuration ] || fail ".zor is not the configurator's"
[ "$(reg_value .zlg)" = QuorinStudio.Journal ] || fail ".zlg is not the configurator's"
open=$(reg_value 'QuorinStudio.Configuration\shell\open\command')
[ "$open" = '"C:\Program Files\QUORIN Studio\quorin-configurator.exe" "%1"' ] ||
  fail "the .zor open command is $open"
"$wine_run" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuorinStudio' \
  /v DisplayVersion >/dev/null || fail "no uninstall entry"

echo mine > "$program_files/my-panel.zor"
# The uninstaller copies itself away and returns at once: wait for it, bounded.
"$wine_run" 'C:\Program Files\QUORIN Studio\uninstall.exe' /S
for _ in $(seq 120); do
  [ -f "$program_files/uninstall.exe" ] || break
  sleep 0.5
done
[ ! -f "$program_files/uninstall.exe" ] || fail "the uninstaller did not finish in 60 s"
remaining=$(cd "$program_files" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$remaining" = "./my-panel.zor " ] || fail "left behind or removed too much: $remaining"
[ ! -e "$start_menu" ] || fail "the Start-menu folder is still there"
[ -z "$(reg_value .zor)" ] || fail ".zor still registered"
[ -z "$(reg_value QuorinStudio.Journal)" ] || fail "the journal file type is still registered"
echo "installer: installs and uninstalls under Wine"
