#!/usr/bin/env bash
# Judges the built-in presets on the nature photos of the MATE desktop backgrounds (Debian
# package mate-backgrounds) at the program's preview size:
#   docs/presets/acceptance.md     the table murovel_preset_acceptance prints
#   docs/presets/contact-sheet.jpg every preset on three of the photos
#
#   docs/presets/make-sheet.sh [build folder]
#
# The build folder (default build/release) must hold a build of this checkout. Exits non-zero
# when a preset fails the limits the table states.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
photos=/usr/share/backgrounds/mate/nature
out="$root/docs/presets"

if [ ! -d "$photos" ]; then
  echo "no photos in $photos: install the Debian package mate-backgrounds" >&2
  exit 1
fi
cmake --build "$build" --target murovel_preset_acceptance
status=0
{
  echo "# The built-in presets on real photos"
  echo
  echo "Made by \`docs/presets/make-sheet.sh\` (\`tools/PresetAcceptance.cpp\`). A photo is outside the limits"
  echo "when its rendered mean luminance is below 35 or above 215, or more than 20 % of its pixels are"
  echo "5 or darker, or more than 6 % 250 or brighter, beyond the shares of the photo's plain greyscale."
  echo "A preset passes with at most 2 of the 12 photos outside and none with a mean below 25; an"
  echo "Infrared preset weights green most and blue least; a toned preset moves a mid-grey by 10 levels"
  echo "or more. The contact sheet, \`contact-sheet.jpg\`, shows every preset on three of the photos."
  echo
  "$build/bin/murovel_preset_acceptance" "$photos" "$root/resources/embedded" "$out/contact-sheet.jpg" \
      GreenMeadow TwoWings Storm || status=$?
} > "$out/acceptance.md"
echo "wrote $out/acceptance.md and $out/contact-sheet.jpg"
exit $status
