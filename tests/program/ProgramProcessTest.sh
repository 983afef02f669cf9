#!/usr/bin/env bash
# The program as real processes on the test display:
#  1. installed into a temporary prefix, it starts from its desktop entry's Exec line, shows its
#     window (the window state lands in its settings file) and ends cleanly on an interrupt;
#  2. a second launch hands its photo to the running one and ends, and the first opens it.
#     usage: ProgramProcessTest.sh <build dir> <source dir>
set -euo pipefail

build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
. "$(dirname "$0")/ProcessTestSupport.sh"
settings_of() { echo "$1/Murovel Zezor & Vurud/Murovel Zezor & Vurud.plist"; }

# 1. Install and start from the desktop entry.
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null
desktop="$prefix/share/applications/murovel-bw.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$prefix/share/icons/hicolor/256x256/apps/murovel-bw.png" ] || fail "no icon"
[ -f "$prefix/lib/murovel-bw/MurovelBW.bin" ] || fail "no resource archive beside the program"
grep -q '^MimeType=.*image/jpeg;' "$desktop" || fail "the entry opens no photos"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
command_line="${exec_line//%F/}"

export XDG_DATA_HOME="$work/installed-data"
PATH="$prefix/bin:$PATH" $command_line &
pids+=($!)
installed=$!
wait_for "grep -q windowSavedState \"$(settings_of "$XDG_DATA_HOME")\" 2>/dev/null" 30 \
  || fail "the installed program showed no window"
kill -INT "$installed"
wait "$installed" || fail "the installed program did not end cleanly"

# 2. A second launch hands its photo over.
export XDG_DATA_HOME="$work/data"
"$build/bin/murovel-bw" &
pids+=($!)
first=$!
settings="$(settings_of "$XDG_DATA_HOME")"
wait_for "grep -q windowSavedState \"$settings\" 2>/dev/null" 30 || fail "the first instance showed no window"

photo="$work/a photo.jpg"
cp "$source/resources/sample/Dune.jpg" "$photo"
(cd "$work" && timeout 20 "$build/bin/murovel-bw" "a photo.jpg") || fail "the second launch did not hand over and end"
kill -0 "$first" || fail "the first instance ended"

# The first instance writes the photo it opened into its settings (saved on quit at the latest).
sleep 2
kill -INT "$first"
wait "$first" || fail "the first instance did not end cleanly"
grep -q "a photo.jpg" "$settings" || fail "the handed-over photo was not opened"
echo "ok"
