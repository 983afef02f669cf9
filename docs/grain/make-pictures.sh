#!/usr/bin/env bash
# Makes the pictures for judging the grain textures by eye:
#   docs/grain/textures.png      the twelve textures side by side, 1:1 crops
#   docs/grain/before-after.png  a built-in preset with Grain-12, old textures left, new right
#   docs/grain/correlation.md    the grain's correlation along x and y on 6000 x 4000 and 4000 x 6000
#   docs/grain/crops.png         1:1 crops of those renders
#
#   docs/grain/make-pictures.sh [build folder] [before archive]
#
# The build folder (default build/release) must hold a build of this checkout. The before
# archive is a MurovelBW.bin made by the earlier grain generator; without one, the script
# builds it from the commit named in BEFORE_COMMIT in a temporary worktree.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
before="${2:-}"
BEFORE_COMMIT="${BEFORE_COMMIT:-b9aa304}"
out="$root/docs/grain"

cmake --build "$build" --target murovel_grain_pictures murovel_grain_correlation

if [ -z "$before" ]; then
  scratch="$(mktemp -d "$build/grain-before.XXXXXX")" # under the build folder, so ccache finds its objects
  trap 'git -C "$root" worktree remove --force "$scratch/src" >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
  git -C "$root" worktree add --detach "$scratch/src" "$BEFORE_COMMIT" >/dev/null
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$scratch/src" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMUROVEL_BUILD_BENCH=OFF -DMUROVEL_BUILD_TESTS=OFF \
        "${launcher[@]}" >/dev/null
  cmake --build "$scratch/build" --target resource_archive --parallel 4 >/dev/null
  before="$scratch/build/bin/MurovelBW.bin"
fi

cd "$out"
"$build/bin/murovel_grain_pictures" sheet textures.png
"$build/bin/murovel_grain_pictures" compare "$root/resources/presets/TwoWings.jpg" \
    "$root/resources/embedded/Murovel_09.pre" "$before" before-after.png
"$build/bin/murovel_grain_correlation" crops.png > correlation.md
echo "wrote $out/textures.png, before-after.png, correlation.md and crops.png"
