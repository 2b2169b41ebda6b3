#!/usr/bin/env bash
# Starts the real program on an X server of its own, takes a screenshot of the frame with its
# menus, quits through the File menu and checks that nothing was left on disk.
#   x11_smoke.sh <kiln executable> <scratch folder>
set -u
exe=$1
scratch=$2
for tool in Xvfb xdotool xwd; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

rm -rf "$scratch"
mkdir -p "$scratch/config" "$scratch/tmp"
export XDG_CONFIG_HOME=$scratch/config TMPDIR=$scratch/tmp
unset WIN32_HOST XDG_RUNTIME_DIR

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

"$exe" &
kiln_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --name "kiln-paperset screen" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$kiln_pid" 2>/dev/null || { echo "kiln ended before showing its screen"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "kiln showed no window"; exit 1; }
# The start-up window gives way to the frame once every system has started.
sleep 4
swaps=$(find "$TMPDIR" -name '*.swp' | wc -l)
[ "$swaps" -gt 0 ] || { echo "no swap file while kiln runs"; exit 1; }

xwd -root -silent > "$scratch/frame.xwd" || { echo "no screenshot"; exit 1; }
if command -v convert >/dev/null; then
  convert "xwd:$scratch/frame.xwd" "$scratch/frame.png" 2>/dev/null
fi
echo "screenshot: $scratch/frame.xwd"

xdotool windowfocus --sync "$window" 2>/dev/null
# Help, About: the front screen again; its credits scroll until Escape.
xdotool key --window "$window" alt+h
sleep 0.5
xdotool key --window "$window" a
sleep 3
xwd -root -silent > "$scratch/about.xwd"
# Escape ends the scrolling; a click closes the box.
xdotool key --window "$window" Escape
sleep 1
xdotool mousemove --window "$window" 512 384 click 1
sleep 1

# File, then Exit.
xdotool key --window "$window" alt+f
sleep 1
xwd -root -silent > "$scratch/file-menu.xwd"
if command -v convert >/dev/null; then
  convert "xwd:$scratch/file-menu.xwd" "$scratch/file-menu.png" 2>/dev/null
fi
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
echo "kiln started, showed its frame and quit through the File menu"
