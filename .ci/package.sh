#!/usr/bin/env bash
# Builds the Debian package from a release build of the two programs, unpacks it into a scratch
# root, checks what it installs and its dependencies, runs the installed kanvik-cli on the
# sample picture and starts the installed window.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/package

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKANVIK_BUILD_GUI=ON -DKANVIK_BUILD_TESTS=OFF \
  -DKANVIK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
rm -rf "$build/deb"
cpack --config "$build/CPackConfig.cmake" -B "$build/deb"
deb=$(find "$build/deb" -maxdepth 1 -name 'kanvik_*.deb')
[ -n "$deb" ] || { echo "no package was made"; exit 1; }
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

fail() { echo "package check failed: $*"; exit 1; }
for file in usr/bin/kanvik usr/bin/kanvik-cli usr/share/applications/kanvik.desktop \
  usr/share/man/man1/kanvik-cli.1.gz usr/share/icons/hicolor/32x32/apps/kanvik.png; do
  [ -s "$root/$file" ] || fail "$file is missing"
done
[ -x "$root/usr/bin/kanvik" ] && [ -x "$root/usr/bin/kanvik-cli" ] || fail "the programs are not executable"

depends=$(dpkg-deb --field "$deb" Depends)
for package in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends ($depends) does not name $package"
done
apt-get install --simulate --no-install-recommends "./$deb" >/dev/null || fail "its dependencies cannot be met"
[ "$(dpkg-deb --field "$deb" Section)" = graphics ] || fail "the section is not graphics"

desktop-file-validate "$root/usr/share/applications/kanvik.desktop"
man_warnings=$(zcat "$root/usr/share/man/man1/kanvik-cli.1.gz" | groff -man -ww -z 2>&1)
[ -z "$man_warnings" ] || fail "the manual page does not format cleanly: $man_warnings"
file "$root/usr/share/icons/hicolor/32x32/apps/kanvik.png" | grep -q "PNG image data, 32 x 32" ||
  fail "the icon is not a 32 x 32 PNG"

out=$root/out
mkdir "$out"
"$root/usr/bin/kanvik-cli" samples/flower.bmp --outline 20 --scheme "$out/flower.scheme.bmp" \
  --table "$out/flower.table.bmp"
for picture in "$out/flower.scheme.bmp" "$out/flower.table.bmp"; do
  [ "$(head -c 2 "$picture")" = BM ] || fail "$(basename "$picture") does not start with BM"
done
# The installed window starts and keeps running until it is stopped.
status=0
xvfb-run -a timeout 5 "$root/usr/bin/kanvik" || status=$?
[ "$status" -eq 124 ] || fail "the installed kanvik ended with status $status instead of running"
echo "package $(basename "$deb") installs and runs"
