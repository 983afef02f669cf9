#!/usr/bin/env bash
# The photo library's editing mode as a real process on the test display: the program is
# started with a photo and its ".photosData" sidecar inside the extension's container folder,
# applies the sidecar's settings after its first render, and a click on "Apply to Photo" writes
# the picture back over the photo in the photo's own format (JPEG for "x.JPG", PNG for "x.png",
# resolution and EXIF kept), rewrites the sidecar and ends the program.
#     usage: PhotosModeProcessTest.sh <build dir>
set -euo pipefail

build="$(cd "$1" && pwd)"
. "$(dirname "$0")/ProcessTestSupport.sh"

container="$work/Library/Containers/com.example.PhotosPlugin Extension/Data/tmp"
mkdir -p "$container"

# Pairs of the sidecar: the contrast the last edit left, a pair with an empty key to skip.
write_sidecar() {
  python3 - "$1" <<'EOF'
import struct, sys
pairs = [("contrastOutsideStrength", "0.123"), ("", "skipped"), ("toneColorRed", "17")]
data = b"VER2" + struct.pack("<i", len(pairs))
for key, value in pairs:
    data += key.encode() + b"\0" + value.encode() + b"\0"
open(sys.argv[1], "wb").write(data)
EOF
}

# Checks the rewritten sidecar: tag, count matching its pairs, the handed-over contrast kept.
check_sidecar() {
  python3 - "$1" <<'EOF' || fail "sidecar not rewritten as expected"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:4] == b"VER2", data[:8]
count = struct.unpack("<i", data[4:8])[0]
parts = data[8:].split(b"\0")
assert parts[-1] == b"" and len(parts) == 2 * count + 1, (count, len(parts))
pairs = dict(zip(parts[0:-1:2], parts[1:-1:2]))
assert b"" not in pairs
assert abs(float(pairs[b"contrastOutsideStrength"]) - 0.123) < 1e-6, pairs[b"contrastOutsideStrength"]
assert int(float(pairs[b"toneColorRed"])) == 17, pairs[b"toneColorRed"]
EOF
}

# Starts the program with the photo and the sidecar, clicks "Apply to Photo" once the sidecar's
# settings were rendered, and waits for the program to end by itself.
apply_in_photos_mode() {
  local photo="$1"
  export XDG_DATA_HOME="$work/data-$(basename "$photo")"
  # The pointer waits in a corner the window does not cover, so nothing hovers while it opens.
  xdotool mousemove 0 0
  "$build/bin/murovel-bw" "$photo" "$container/x.photosData" > "$work/log" 2>&1 &
  local pid=$!
  pids+=($pid)

  # The first render, then the one of the sidecar's settings.
  wait_for "[ \$(grep -c 'Render Complete' '$work/log') -ge 2 ]" 120 || { describe_program "$pid" "$work/log"; fail "the sidecar was not applied"; }
  local window
  window="$(xdotool search --name "^$(basename "$photo")\$" | head -1)"
  [ -n "$window" ] || fail "no window titled with the photo"

  # The button sits at 15, 5 (130 x 24) in the content, below the menu bar. The pointer goes
  # there first, as a user's would; a click the window did not take (seen once in many runs
  # under ASan on two loaded cores: no mouse event reached the program) is made again.
  local deadline=$((SECONDS + 120))
  xdotool mousemove --window "$window" 70 38
  sleep 0.5
  until xdotool mousemove --window "$window" 80 41 click 1 2>/dev/null; wait_for "! kill -0 $pid 2>/dev/null" 15; do
    [ $SECONDS -ge $deadline ] && { describe_program "$pid" "$work/log"; fail "the program did not quit after applying"; }
    echo "$(basename "$photo"): the program is still running; clicking again" >&2
  done
  wait "$pid" || fail "the program did not end cleanly"
}

# A JPEG photo with its resolution and EXIF: written back as JPEG, both kept.
oiiotool --pattern fill:top=0.9,0.2,0.1:bottom=0.1,0.3,0.9 96x64 3 --attrib Make "MurovelCam" \
  --attrib:type=float ExposureTime 0.004 --attrib:type=float XResolution 300 \
  --attrib:type=float YResolution 150 --attrib:type=string ResolutionUnit in -o "$container/x.JPG"
write_sidecar "$container/x.photosData"
before="$(md5sum < "$container/x.JPG")"
apply_in_photos_mode "$container/x.JPG"
[ "$(md5sum < "$container/x.JPG")" != "$before" ] || fail "x.JPG was not written"
[ "$(head -c 2 "$container/x.JPG" | od -An -tx1 | tr -d ' ')" = "ffd8" ] || fail "x.JPG is not JPEG data"
info="$(iinfo -v "$container/x.JPG")"
echo "$info" | grep -q "96 x   64" || fail "x.JPG has another size: $info"
echo "$info" | grep -q "XResolution: 300" || fail "x.JPG lost its resolution: $info"
echo "$info" | grep -q "YResolution: 150" || fail "x.JPG lost its vertical resolution: $info"
echo "$info" | grep -q 'ExposureTime: 0.004' || fail "x.JPG lost its EXIF: $info"
check_sidecar "$container/x.photosData"
ls -A "$container" | grep -v -x -e x.JPG -e x.photosData && fail "temporary files left in the container"

# A PNG photo: written back as PNG, its transparency and resolution kept.
rm "$container/x.JPG"
oiiotool --pattern fill:top=0.9,0.2,0.1,1:bottom=0.1,0.3,0.9,0.5 64x40 4 --attrib:type=float XResolution 200 \
  --attrib:type=float YResolution 200 --attrib:type=string ResolutionUnit in -o "$container/x.png"
write_sidecar "$container/x.photosData"
apply_in_photos_mode "$container/x.png"
magic="$(head -c 4 "$container/x.png" | od -An -tx1 | tr -d ' ')"
[ "$magic" = "89504e47" ] || fail "x.png holds no PNG data ($magic)"
info="$(iinfo -v "$container/x.png")"
echo "$info" | grep -q "64 x   40, 4 channel" || fail "x.png has another size or lost its alpha: $info"
echo "$info" | grep -q "XResolution: 200" || fail "x.png lost its resolution: $info"
check_sidecar "$container/x.photosData"

echo "PASS"
