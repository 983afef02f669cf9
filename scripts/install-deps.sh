#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run. Safe to run again:
# packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  juce-modules-source
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
  libfreetype-dev libfontconfig1-dev libgl-dev
  zlib1g-dev libjpeg-dev libpng-dev libsqlite3-dev liblcms2-dev
  libopenimageio-dev openimageio-tools libexiv2-dev libcups2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libtbb-dev
  xvfb xauth
  libexpat1-dev libgif-dev
  clang-14 libclang-rt-14-dev
  # the libvips comparison benchmark (bench/vips)
  libvips-dev
  # photo files, printing and their tests: codecs, PDF pages, a CUPS PDF queue, real photos,
  # and vips for the comparison benchmarks
  libopenjp2-7-dev libtiff-dev libcairo2-dev cups printer-driver-cups-pdf mate-backgrounds libvips-tools
  # the photo tests set orientation tags and read saved metadata back with exiv2's own tool
  exiv2
  # real key presses in the GUI tests (X test extension, opened at run time)
  libxtst6
  # Send To: the default photo application of the desktop (xdg-mime)
  xdg-utils
  # the photo library mode's process test clicks its button (xdotool) and checks files (python3)
  xdotool python3
  # the maker's web service: notifications and newsletter over https
  libcurl4-gnutls-dev ca-certificates
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
