#!/usr/bin/env bash
# Starts the real program on an X server of its own with a TIFF file on its command line, and
# checks through screenshots that the picture is shown, that zooming in through the View menu
# and scrolling change what is shown, and that the program then quits cleanly.
#   x11_open_view.sh <kiln executable> <scratch folder>
set -u
exe=$1
scratch=$2
source "$(dirname "$0")/x11_session.sh"
need_tools Xvfb xdotool xwd od
start_x_server

# An uncompressed RGB TIFF of 512 x 384 noise pixels: one strip after the directory.
width=512
height=384
photo=$scratch/photo.tif
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
entry() { le16 "$1"; le16 "$2"; le32 "$3"; if [ "$2" -eq 3 ]; then le16 "$4"; le16 0; else le32 "$4"; fi; }
{
  printf 'II'; le16 42; le32 8
  le16 10
  entry 256 3 1 $width
  entry 257 3 1 $height
  entry 258 3 3 134
  entry 259 3 1 1
  entry 262 3 1 2
  entry 273 4 1 140
  entry 277 3 1 3
  entry 278 3 1 $height
  entry 279 4 1 $((width * height * 3))
  entry 284 3 1 1
  le32 0
  le16 8; le16 8; le16 8
  head -c $((width * height * 3)) /dev/urandom
} > "$photo"

# Distinct pixel values of a screenshot: the grey work area and the menus have a few dozen,
# the noise picture thousands.
colours() {
  od -An -v -tx4 -j 3000 "$1" | tr -s ' ' '\n' | sort -u | wc -l
}
start_kiln "$photo"
# The start-up, the file's reading and the background rendering.
sleep 8
shot opened
seen=$(colours "$scratch/opened.xwd")
[ "$seen" -gt 1000 ] || { echo "the picture is not on screen ($seen colours)"; exit 1; }

xdotool windowfocus --sync "$window" 2>/dev/null
# View, Zoom In, 4 : 1.
xdotool key --window "$window" alt+v
sleep 0.5
xdotool key --window "$window" i
sleep 0.5
xdotool key --window "$window" Down Down Return
sleep 4
shot zoomed
cmp -s "$scratch/opened.xwd" "$scratch/zoomed.xwd" && { echo "zooming in changed nothing"; exit 1; }

# Scroll: the wheel over the picture, then the keys.
xdotool mousemove --window "$window" 300 300
xdotool click --repeat 5 5
xdotool key --window "$window" Next Right
sleep 4
shot scrolled
cmp -s "$scratch/zoomed.xwd" "$scratch/scrolled.xwd" && { echo "scrolling changed nothing"; exit 1; }
echo "screenshots: $scratch/opened.xwd zoomed.xwd scrolled.xwd"

# The unchanged document closes without a question.
quit_through_file_menu
echo "kiln opened the file, zoomed, scrolled and quit"
