# The parts the X11 tests share, sourced by them: the tools they need, an X server of their
# own, the program's screen window, and the quit through File, Exit with nothing left on disk.
# The caller sets exe and scratch first.

# Skips the test (77) when a tool is missing.
need_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

# A fresh scratch folder with the settings and temporary folders, and Xvfb on DISPLAY.
start_x_server() {
  rm -rf "$scratch"
  mkdir -p "$scratch/config" "$scratch/tmp"
  export XDG_CONFIG_HOME=$scratch/config TMPDIR=$scratch/tmp
  unset WIN32_HOST XDG_RUNTIME_DIR
  kiln_pid=
  xvfb=
  trap stop_all EXIT
  # On a loaded machine a server has been seen to name its display and then take no
  # connection; another server is tried before the test blames the program.
  for _ in 1 2 3; do
    try_x_server && return 0
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  done
  echo "Xvfb did not start or took no connection"
  exit 1
}

try_x_server() {
  rm -f "$scratch/display"
  exec 3>"$scratch/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
  done
  [ -s "$scratch/display" ] || return 1
  export DISPLAY=:$(head -n1 "$scratch/display")
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$xvfb" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

stop_all() {
  [ -n "$kiln_pid" ] && kill "$kiln_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}

# Starts the program with the given arguments and sets window to its screen window.
start_kiln() {
  "$exe" "$@" &
  kiln_pid=$!
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --name "kiln-paperset screen" 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$kiln_pid" 2>/dev/null || { echo "kiln ended before showing its screen"; exit 1; }
    sleep 0.1
  done
  [ -n "$window" ] || { echo "kiln showed no window"; exit 1; }
}

# A screenshot of the whole screen as $scratch/<name>.xwd (and .png when convert exists).
shot() {
  xwd -root -silent > "$scratch/$1.xwd" || { echo "no screenshot $1"; exit 1; }
  if command -v convert >/dev/null; then
    convert "xwd:$scratch/$1.xwd" "$scratch/$1.png" 2>/dev/null
  fi
}

# Whether two screenshots hold the same pixels (their headers name the dump and may differ).
same_pixels() {
  cmp -s <(tail -c +3001 "$scratch/$1.xwd") <(tail -c +3001 "$scratch/$2.xwd")
}

# Screenshots as $scratch/<name>.xwd until one differs from $scratch/<previous>.xwd, for up to
# <seconds>: a loaded machine may take long over a step. 1 when nothing changed.
shot_until_changed() {
  local previous=$1 name=$2 seconds=$3
  for _ in $(seq $((seconds * 4))); do
    shot "$name"
    same_pixels "$previous" "$name" || return 0
    sleep 0.25
  done
  return 1
}

# File, then Exit; the program must end with 0 and leave no swap file behind.
quit_through_file_menu() {
  xdotool key --window "$window" alt+f
  sleep 1
  shot file-menu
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
  local status=$?
  kiln_pid=
  [ "$status" -eq 0 ] || { echo "kiln ended with $status"; exit 1; }
  local left
  left=$(find "$TMPDIR" -name '*.swp')
  [ -z "$left" ] || { echo "swap files left behind: $left"; exit 1; }
}
