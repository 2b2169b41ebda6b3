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
# The start-up, the file's reading and the background rendering, however long they take here.
seen=0
for _ in $(seq 120); do
  shot opened
  seen=$(colours "$scratch/opened.xwd")
  [ "$seen" -gt 1000 ] && break
  sleep 0.5
done
[ "$seen" -gt 1000 ] || { echo "the picture is not on screen ($seen colours)"; exit 1; }
# The rendering has settled when two screenshots a second apart agree.
for _ in $(seq 30); do
  sleep 1
  shot settled
  same_pixels opened settled && break
  cp "$scratch/settled.xwd" "$scratch/opened.xwd"
done

xdotool windowfocus --sync "$window" 2>/dev/null
# View, Zoom In, 4 : 1: each key waits for the menu it opens.
xdotool key --window "$window" alt+v
shot_until_changed opened view-menu 30 || { echo "the View menu did not open"; exit 1; }
xdotool key --window "$window" i
shot_until_changed view-menu zoom-menu 30 || { echo "the Zoom In menu did not open"; exit 1; }
xdotool key --window "$window" Down Down Return
sleep 2
shot_until_changed opened zoomed 60 || { echo "zooming in changed nothing"; exit 1; }

# Scroll: ten clicks on the right arrow of the document window's horizontal scroll bar (the
# first window sits at the frame's cascade origin, so the arrow is at a known place; the
# vertical bar lies under the palettes, and a double click on the image opens the object's
# properties).
xdotool mousemove 545 443 click --repeat 10 1
sleep 2
shot_until_changed zoomed scrolled 60 || { echo "scrolling changed nothing"; exit 1; }
echo "screenshots: $scratch/opened.xwd zoomed.xwd scrolled.xwd"

# The unchanged document closes without a question.
quit_through_file_menu
echo "kiln opened the file, zoomed, scrolled and quit"
