#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any of them is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev
  xvfb xauth x11-utils libx11-dev
  clang libclang-rt-14-dev clang-tidy cppcheck
  dpkg-dev file desktop-file-utils groff-base gzip
  # the photo readers of formats/: PNG, JPEG, GIF and WebP
  libspng-dev libjpeg62-turbo-dev libgif-dev libwebp-dev
  libxtst-dev  # the real-X window test drives the pointer and keys through XTest
  qt6-translations-l10n  # Qt's own dialog texts in Russian, loaded by the window
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
