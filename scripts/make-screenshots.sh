#!/usr/bin/env bash
# Draws every surface of the window (the main window with each style and its preset strip, the
# grain chooser, the preferences, the crop panel, the save and print panels, the share call-out
# and the about box) on virtual displays of 1280x800 and 1920x1080, as PNGs under
# build/screenshots/<size>/ (or the folder given). The window's text checks run on the way:
# a clipped, covered or faint label fails the run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
out="${1:-$root/build/screenshots}"

"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target app_tests --parallel 4

status=0
for size in 1280x800 1920x1080; do
  mkdir -p "$out/$size"
  MUROVEL_SNAPSHOT_DIR="$out/$size" MUROVEL_NO_OPENGL=1 \
    xvfb-run -a -s "-screen 0 ${size}x24 -noreset" \
    "$build/bin/app_tests" --gtest_filter='WindowText.*' || status=1
done
echo "wrote $out/1280x800 and $out/1920x1080"
exit $status
