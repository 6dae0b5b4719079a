#!/usr/bin/env bash
# Builds the Debian package from a release build of the two programs, unpacks it into a scratch
# root, checks what it installs (desktop entry, icons, AppStream metadata, copyright, manual
# pages) and its dependencies, runs the installed kanvik-cli on the sample picture and starts the
# installed window.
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
icon_sizes=(16 32 48 64 128 256)
files=(usr/bin/kanvik usr/bin/kanvik-cli usr/lib/kanvik/kanvik-pdf.so usr/share/applications/kanvik.desktop
  usr/share/metainfo/kanvik.metainfo.xml usr/share/doc/kanvik/copyright
  usr/share/man/man1/kanvik.1.gz usr/share/man/man1/kanvik-cli.1.gz
  usr/share/icons/hicolor/scalable/apps/kanvik.svg)
for size in "${icon_sizes[@]}"; do files+=("usr/share/icons/hicolor/${size}x$size/apps/kanvik.png"); done
for file in "${files[@]}"; do
  [ -s "$root/$file" ] || fail "$file is missing"
done
[ -x "$root/usr/bin/kanvik" ] && [ -x "$root/usr/bin/kanvik-cli" ] || fail "the programs are not executable"

depends=$(dpkg-deb --field "$deb" Depends)
for package in libc6 libstdc++6 libqt6widgets6 qt6-qpa-plugins libcairo2 libfreetype6 libqpdf29; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends ($depends) does not name $package"
done
apt-get install --simulate --no-install-recommends "./$deb" >/dev/null || fail "its dependencies cannot be met"
[ "$(dpkg-deb --field "$deb" Section)" = graphics ] || fail "the section is not graphics"

desktop=$root/usr/share/applications/kanvik.desktop
desktop-file-validate "$desktop"
# "Open with" hands the program the file chosen, and offers it for the pictures it reads.
grep -qx 'Exec=kanvik %f' "$desktop" || fail "the desktop entry does not pass the file to kanvik"
grep -q '^MimeType=.*image/bmp;' "$desktop" || fail "the desktop entry does not offer kanvik for BMP files"

# The component ID is the package's name, as the desktop entry's is, until the project has a
# domain of its own to name it after; the validator only suggests a reverse domain name.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$root/usr/share/metainfo/kanvik.metainfo.xml" || fail "the AppStream metadata does not validate"
version=$(dpkg-deb --field "$deb" Version)
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/kanvik.metainfo.xml" ||
  fail "the AppStream metadata has no release entry for version $version"

head -1 "$root/usr/share/doc/kanvik/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
if [ -d threads/data ]; then
  grep -q "craft-color-codes by MakeBead" "$root/usr/share/doc/kanvik/copyright" ||
    fail "the copyright file does not credit the thread colours built into the programs"
fi

for page in kanvik kanvik-cli; do
  man_warnings=$(zcat "$root/usr/share/man/man1/$page.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1)
  [ -z "$man_warnings" ] || fail "the manual page of $page does not format cleanly: $man_warnings"
done

for size in "${icon_sizes[@]}"; do
  file "$root/usr/share/icons/hicolor/${size}x$size/apps/kanvik.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x$size icon is not a $size x $size PNG"
done
/usr/bin/python3 packaging/icons/make_icons.py --check packaging/icons ||
  fail "the icons are not those packaging/icons/make_icons.py draws"

out=$root/out
mkdir "$out"
# The PDF comes from the installed module, found beside the installed programs.
"$root/usr/bin/kanvik-cli" samples/flower.bmp --outline 20 --scheme "$out/flower.scheme.bmp" \
  --table "$out/flower.table.bmp" --pdf "$out/flower.pdf"
for picture in "$out/flower.scheme.bmp" "$out/flower.table.bmp"; do
  [ "$(head -c 2 "$picture")" = BM ] || fail "$(basename "$picture") does not start with BM"
done
[ "$(head -c 5 "$out/flower.pdf")" = %PDF- ] || fail "flower.pdf does not start with %PDF-"
readelf -d "$root/usr/bin/kanvik-cli" | grep -q 'RUNPATH.*\[\$ORIGIN/../lib/kanvik\]' ||
  fail "kanvik-cli does not look for its modules in ../lib/kanvik alone"
# The installed window comes up on an X server: waited for by its caption, up to two minutes on a
# busy machine, then stopped.
status=0
mkdir -m 0700 "$root/runtime"
# shellcheck disable=SC2016
XDG_RUNTIME_DIR=$root/runtime xvfb-run -a bash -c '
  "$1" & program=$!
  for _ in $(seq 1200); do
    if xwininfo -root -tree | grep -q "\"        Канвик\""; then kill "$program"; exit 0; fi
    kill -0 "$program" 2>/dev/null || { wait "$program"; exit 1; }
    sleep 0.1
  done
  kill "$program"; exit 2' window-check "$root/usr/bin/kanvik" || status=$?
case $status in
  0) ;;
  1) fail "the installed kanvik ended before its window came" ;;
  *) fail "the installed kanvik showed no window in two minutes (status $status)" ;;
esac
echo "package $(basename "$deb") installs and runs"
