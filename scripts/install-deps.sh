#!/usr/bin/env bash
# Installs the Debian packages that are missing: with --build only what building the program
# needs (scripts/run.sh), otherwise also what the tests, benchmarks, static checks and the
# package checks need (scripts/test.sh, .ci/).
set -euo pipefail

# Building the two programs.
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libcairo2-dev fonts-dejavu-core  # the PDF pattern: cairo draws it with DejaVu Sans
  libfreetype-dev python3-fonttools  # the chart's symbol font: built with fontTools, loaded into cairo by FreeType
  libqpdf-dev  # gives the embedded symbol font back its Unicode map after cairo's subsetting
  libspng-dev libjpeg62-turbo-dev libgif-dev libwebp-dev  # formats/: PNG, JPEG, GIF and WebP; the preview PNG
  qt6-translations-l10n  # Qt's own dialog texts in Russian, loaded by the window
  libcli11-dev  # kanvik-cli's command-line parser
  libexpat1-dev  # formats/: the OXS pattern reader
)

# Tests, benchmarks, static checks, fuzzing and packaging, besides the above.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils libx11-dev
  clang libclang-rt-14-dev clang-tidy cppcheck
  dpkg-dev file desktop-file-utils groff-base gzip
  libxtst-dev  # the real-X window test drives the pointer and keys through XTest
  strace  # the tool's save test fails a write part-way with strace's fault injection
  qt6-tools-dev qt6-l10n-tools  # lupdate: the window's translation catalogue (app/translations/)
  qpdf poppler-utils  # the PDF pattern tests check it with qpdf and poppler's tools,
  python3-pdfminer mupdf-tools  # and with pdfminer and MuPDF, the other readers of the symbols' boxes
  libjpeg-turbo-progs  # djpeg, the baseline of the JPEG decoding benchmark
  appstream python3-pil  # .ci/package.sh: the AppStream metadata and the icons' check
  pngquant imagemagick python3-skimage openclipart-png  # bench/compare_reduction.py: the peers and the pictures (with python3-pil)
)

case "${1:-}" in
  --build) ;;
  "") packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--build]" >&2
    exit 2
    ;;
esac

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
