#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the program.
#
#     scripts/run.sh [photo]
#
# Without a photo it opens the sample photo in resources/sample. A program already running
# takes the photo over instead of a second window opening.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"

"$root/scripts/install-deps.sh"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
fi
jobs=$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))
cmake --build "$build" --target murovel-bw --parallel "$jobs"

photo="${1:-$root/resources/sample/Dune.jpg}"
[ -e "$photo" ] && photo="$(realpath "$photo")"
exec "$build/bin/murovel-bw" "$photo"
