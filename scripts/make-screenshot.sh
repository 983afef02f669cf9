#!/usr/bin/env bash
# Remakes the README's screenshot (docs/screenshot.png): the main window with the sample photo
# in the "Murovel B&W" style, drawn on a virtual display with a settings folder of its own.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"

"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target murovel_screenshot --parallel 4

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$root/docs"
XDG_DATA_HOME="$home" MUROVEL_NO_OPENGL=1 \
  xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build/bin/murovel_screenshot" "$root/resources/sample/Dune.jpg" "$root/docs/screenshot.png" --seed 7
echo "wrote docs/screenshot.png"
