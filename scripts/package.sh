#!/usr/bin/env bash
# Builds the Debian package in a release build and checks it:
#   - it holds the five programs (the fleet server with its unit and settings), the desktop entries, the file types, the icons, the AppStream
#     data, the manual pages, the completion and the data folder;
#   - its dependencies were computed (Qt 6 and QtKeychain runtime packages) and its maintainer
#     scripts are there;
#   - the desktop entries, the file types and the AppStream data validate;
#   - lintian, Debian's own checker, finds no error (and no warning: both fail the check);
#   - unpacked, each program prints the package's version, without a display.
#   scripts/package.sh [BUILD_DIR]      (default build/pkg; the .deb is left there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/pkg}

# The package installs into /usr: the programs are built to look for their data there.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUORIN_BUILD_TESTS=OFF -DQUORIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target quorin-configurator quorin-bootloader quorin quorin-panel-sim \
  quorin-server quorin_man_pages
rm -f "$build"/quorin-studio_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quorin-studio_*.deb)

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
share=/usr/share
expected=(
  /usr/bin/quorin-configurator /usr/bin/quorin-bootloader /usr/bin/quorin /usr/bin/quorin-panel-sim
  /usr/bin/quorin-server $share/man/man1/quorin-server.1.gz /etc/quorin/server.conf
  /usr/lib/systemd/system/quorin-server.service
  $share/applications/quorin-configurator.desktop $share/applications/quorin-bootloader.desktop
  $share/mime/packages/quorin.xml
  $share/metainfo/example.quorin.Studio.metainfo.xml
  $share/man/man1/quorin.1.gz $share/man/man1/quorin-panel-sim.1.gz
  $share/man/man1/quorin-configurator.1.gz $share/man/man1/quorin-bootloader.1.gz
  $share/doc/quorin-studio/copyright $share/doc/quorin-studio/changelog.gz
  $share/bash-completion/completions/quorin
  $share/quorin/1_Start.zor $share/quorin/Skins/Dark.qss $share/quorin/Skins/Light.qss
)
for name in quorin-configurator quorin-bootloader; do
  expected+=("$share/icons/hicolor/scalable/apps/$name.svg")
  for size in 16 24 32 48 64 128 256; do
    expected+=("$share/icons/hicolor/${size}x$size/apps/$name.png")
  done
done
for file in "${expected[@]}"; do
  grep -q -x -F "$file" <<<"$contents" || fail "the package lacks $file"
done
grep -q -E "^$share/quorin/firmware/.+\.hex$" <<<"$contents" || fail "the package lacks the firmware files"
# Only what the package is for: no test programs, no build tools.
unexpected=$(grep -E '^/usr/bin/.' <<<"$contents" |
  grep -v -x -E '/usr/bin/(quorin|quorin-configurator|quorin-bootloader|quorin-panel-sim|quorin-server)' || true)
[ -z "$unexpected" ] || fail "unexpected programs in the package: $unexpected"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6serialport6 libqt6keychain1; do
  grep -q -E "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
for script in postinst postrm; do
  dpkg-deb -I "$deb" "$script" >/dev/null 2>&1 || fail "the package has no $script"
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

desktop-file-validate "$unpacked$share"/applications/*.desktop || fail "a desktop entry does not validate"
xmllint --noout "$unpacked$share/mime/packages/quorin.xml" || fail "the MIME XML is not well formed"
appstreamcli validate --no-net --explain "$unpacked$share/metainfo/example.quorin.Studio.metainfo.xml" \
  >/dev/null || fail "the AppStream data does not validate"

# As a packager runs it, on the package alone: errors and warnings fail, information is shown.
lintian_report=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) ||
  fail "lintian found errors or warnings"
echo "lintian: ${lintian_report:-no tags}"

version=$(dpkg-deb -f "$deb" Version)
for program in quorin-configurator quorin-bootloader quorin quorin-panel-sim quorin-server; do
  # No display: the window programs answer --version before they open a window system.
  printed=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$unpacked/usr/bin/$program" --version 2>/dev/null | head -n 1) || true
  [ "$printed" = "$program $version" ] || fail "$program --version printed \"$printed\", not \"$program $version\""
done

dpkg-deb -f "$deb"
dpkg-deb -c "$deb"
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
if [ "$failures" -ne 0 ]; then
  echo "package: $failures checks failed"
  exit 1
fi
echo "package: all checks passed"
