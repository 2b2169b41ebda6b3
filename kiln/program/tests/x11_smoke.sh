#!/usr/bin/env bash
# Starts the real program on an X server of its own, takes a screenshot of the frame with its
# menus, quits through the File menu and checks that nothing was left on disk.
#   x11_smoke.sh <kiln executable> <scratch folder>
set -u
exe=$1
scratch=$2
source "$(dirname "$0")/x11_session.sh"
need_tools Xvfb xdotool xwd
start_x_server
start_kiln
# The start-up window gives way to the frame once every system has started.
sleep 4
swaps=$(find "$TMPDIR" -name '*.swp' | wc -l)
[ "$swaps" -gt 0 ] || { echo "no swap file while kiln runs"; exit 1; }

shot frame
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

quit_through_file_menu
echo "kiln started, showed its frame and quit through the File menu"
