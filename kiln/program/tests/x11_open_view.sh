#!/usr/bin/env bash
# Starts the real program on an X server of its own with a TIFF file on its command line, and
# checks through screenshots that the picture is shown, that zooming in through the View menu
# and scrolling change what is shown, and that the program then quits cleanly.
#   x11_open_view.sh <kiln executable> <scratch folder>
set -u
exe=$1
scratch=$2
for tool in Xvfb xdotool xwd od; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

rm -rf "$scratch"
mkdir -p "$scratch/config" "$scratch/tmp"
export XDG_CONFIG_HOME=$scratch/config TMPDIR=$scratch/tmp
unset WIN32_HOST XDG_RUNTIME_DIR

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

exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
kiln_pid=
cleanup() {
  [ -n "$kiln_pid" ] && kill "$kiln_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$scratch/display")

# Distinct pixel values of a screenshot: the grey work area and the menus have a few dozen,
# the noise picture thousands.
colours() {
  od -An -v -tx4 -j 3000 "$1" | tr -s ' ' '\n' | sort -u | wc -l
}
shot() {
  xwd -root -silent > "$scratch/$1.xwd" || { echo "no screenshot $1"; exit 1; }
  if command -v convert >/dev/null; then
    convert "xwd:$scratch/$1.xwd" "$scratch/$1.png" 2>/dev/null
  fi
}

"$exe" "$photo" &
kiln_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --name "kiln-paperset screen" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$kiln_pid" 2>/dev/null || { echo "kiln ended before showing its screen"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "kiln showed no window"; exit 1; }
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

# File, Exit: the unchanged document closes without a question.
xdotool key --window "$window" alt+f
sleep 1
xdotool key --window "$window" x
for _ in $(seq 300); do
  kill -0 "$kiln_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$kiln_pid" 2>/dev/null; then
  echo "kiln did not quit through File, Exit"
  exit 1
fi
wait "$kiln_pid"
status=$?
kiln_pid=
[ "$status" -eq 0 ] || { echo "kiln ended with $status"; exit 1; }
left=$(find "$TMPDIR" -name '*.swp')
[ -z "$left" ] || { echo "swap files left behind: $left"; exit 1; }
echo "kiln opened the file, zoomed, scrolled and quit"
