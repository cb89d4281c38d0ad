# shellcheck shell=bash disable=SC2034,SC2046
# A virtual X desktop to drive the real program on, as a person would: Xvfb, openbox, two
# xterm windows, xdotool for the pointer and the keys, xprop for the titles. Sourced by the
# end-to-end suite, the demonstration in scripts/play.sh and the latency benchmark.
#
# Every process started here is remembered by PID and stopped by stop_desktop, clients before
# the X server. Waiting is always for a condition, with a deadline.

DESKTOP_SCREEN="${DESKTOP_SCREEN:-1280x800x24}"  # the virtual screen's size and depth
BRIMET_SCALE="${BRIMET_SCALE:-1}"  # device pixels per pixel of the game (GDK_SCALE it runs with)
DESKTOP_PIDS=()       # clients, in order of starting
DESKTOP_XVFB_PID=""
DESKTOP_WORK=""       # scratch folder of this desktop
BRIMET_PID=""
BRIMET_STATUS=""

log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }

# wait_until SECONDS DESCRIPTION COMMAND...: runs COMMAND until it succeeds; fails after SECONDS.
wait_until() {
  local limit=$1 what=$2
  shift 2
  local deadline=$((SECONDS + limit))
  while ! "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      log "timed out after ${limit}s waiting for: $what"
      return 1
    fi
    sleep 0.05
  done
}

# start_desktop WORKDIR: a screen of its own on the first free display number from 90.
start_desktop() {
  DESKTOP_WORK=$1
  mkdir -p "$DESKTOP_WORK"
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  export DISPLAY=":$n"
  Xvfb "$DISPLAY" -screen 0 "$DESKTOP_SCREEN" -nolisten tcp -noreset >"$DESKTOP_WORK/xvfb.log" 2>&1 &
  DESKTOP_XVFB_PID=$!
  wait_until 20 "the X server on $DISPLAY" xdpyinfo || return 1
  openbox --sm-disable >"$DESKTOP_WORK/openbox.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  wait_until 20 "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# start_terminal TITLE GEOMETRY SINKFILE: an xterm whose input goes byte by byte into SINKFILE,
# so that a test can tell whether keys reached it. Its client window id in TERMINAL_WINDOW, its
# process in TERMINAL_PID.
start_terminal() {
  local title=$1 geometry=$2 sink=$3
  : >"$sink"
  LANG=C.UTF-8 /usr/bin/xterm -T "$title" -geometry "$geometry" \
    -e sh -c "stty raw -echo; exec cat >'$sink'" >>"$DESKTOP_WORK/xterm.log" 2>&1 &
  DESKTOP_PIDS+=($!)
  local pid=$!
  TERMINAL_PID=$pid
  wait_until 20 "the terminal \"$title\"" sh -c "xdotool search --all --onlyvisible --pid $pid | grep -q ."
  # The client window: the one of the process that carries WM_STATE (the window manager set it).
  local id
  TERMINAL_WINDOW=$(xdotool search --all --onlyvisible --pid "$pid" | head -n 1)
  for id in $(xdotool search --all --onlyvisible --pid "$pid"); do
    if xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state'; then TERMINAL_WINDOW=$id; fi
  done
}

# start_brimet PROGRAM PLAYDIR [OPTION...]: the game in PLAYDIR; waits for its window to show and
# be painted at its final size. Sets BRIMET_PID, and BRIMET_WINDOW to the main window's id.
start_brimet() {
  local program=$1 dir=$2
  (cd "$dir" && exec "$program" "${@:3}") >"$DESKTOP_WORK/brimet.log" 2>&1 &
  BRIMET_PID=$!
  BRIMET_STATUS=""
  wait_until 20 "the brimet window" sh -c "xdotool search --all --onlyvisible --pid $BRIMET_PID --name '^brimet\$' | grep -q ." ||
    return 1
  BRIMET_WINDOW=$(xdotool search --all --onlyvisible --pid "$BRIMET_PID" --name '^brimet$' | head -n 1)
  local width=$((300 * BRIMET_SCALE)) height=$((400 * BRIMET_SCALE))
  wait_until 20 "the menu at ${width}x${height}" sh -c \
    "xwininfo -id $BRIMET_WINDOW | grep -q 'Width: $width\$' && xwininfo -id $BRIMET_WINDOW | grep -q 'Height: $height\$'"
}

# wait_brimet_exit SECONDS: waits for the game to end; its exit status in BRIMET_STATUS.
wait_brimet_exit() {
  wait_until "$1" "brimet to end" sh -c "! kill -0 $BRIMET_PID" || return 1
  set +e
  wait "$BRIMET_PID"
  BRIMET_STATUS=$?
  set -e
  BRIMET_PID=""
}

stop_desktop() {
  if [ -n "$BRIMET_PID" ] && kill -0 "$BRIMET_PID" 2>/dev/null; then
    kill "$BRIMET_PID" 2>/dev/null || true
    wait "$BRIMET_PID" 2>/dev/null || true
  fi
  BRIMET_PID=""
  local i
  for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${DESKTOP_PIDS[$i]}" 2>/dev/null || true
    wait "${DESKTOP_PIDS[$i]}" 2>/dev/null || true
  done
  DESKTOP_PIDS=()
  if [ -n "$DESKTOP_XVFB_PID" ]; then
    kill "$DESKTOP_XVFB_PID" 2>/dev/null || true
    wait "$DESKTOP_XVFB_PID" 2>/dev/null || true
  fi
  DESKTOP_XVFB_PID=""
}

screenshot() { import -window root "$1" 2>/dev/null || log "no screenshot: $1"; }

# A suite's frame, shared by the end-to-end suites: each sets OUT (screenshots), WORK (removed
# once the suite passes) and a fail() that calls fail_suite with the logs that tell why.
step() { log "-- $*"; }
check() { "$@" || fail "check failed: $*"; }

# fail_suite MESSAGE LOG...: says what failed, saves a screenshot while the desktop runs, prints
# the logs and ends the suite.
fail_suite() {
  local message=$1 file
  shift
  log "FAILED: $message"
  if [ -n "$DESKTOP_XVFB_PID" ]; then screenshot "$OUT/failure.png" && log "screenshot: $OUT/failure.png"; fi
  log "what the programs printed:"
  for file in "$@"; do cat "$file" 2>/dev/null || true; done
  exit 1
}

# end_suite [STATUS]: the end of a suite (its EXIT trap): the desktop stopped, WORK removed when
# the suite passed, and the status kept.
end_suite() {
  local status=${1:-$?}
  stop_desktop
  [ "$status" -eq 0 ] && [ -n "${WORK:-}" ] && rm -rf "$WORK"
  exit "$status"
}

# A window's title as UTF-8 (_NET_WM_NAME, else WM_NAME).
title_of() {
  local line
  line=$(xprop -id "$1" _NET_WM_NAME 2>/dev/null)
  case "$line" in *"not found"* | "") line=$(xprop -id "$1" WM_NAME 2>/dev/null) ;; esac
  line=${line#*= \"}
  printf '%s\n' "${line%\"}"
}

# Both title properties as xprop shows them, types included: what "given back exactly" compares.
title_properties() { xprop -id "$1" WM_NAME _NET_WM_NAME 2>&1; }

# A visible window of brimet with this exact name (a dialog or a message box) is shown.
brimet_window_shown() { xdotool search --all --onlyvisible --pid "$BRIMET_PID" --name "^$1\$" >/dev/null 2>&1; }
brimet_window_gone() { ! brimet_window_shown "$1"; }
# ...and holds the keyboard focus: keys typed now reach it.
brimet_window_active() {
  local id
  id=$(xdotool getactivewindow 2>/dev/null) || return 1
  [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && [ "$(xdotool getwindowpid "$id" 2>/dev/null)" = "$BRIMET_PID" ]
}

# Screen position of a client point of brimet's window (in the game's pixels, BRIMET_SCALE
# device pixels each): "x y".
screen_point() {
  local info x y
  info=$(xwininfo -id "$1")
  x=$(printf '%s\n' "$info" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p')
  y=$(printf '%s\n' "$info" | sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p')
  printf '%s %s\n' $((x + $2 * BRIMET_SCALE)) $((y + $3 * BRIMET_SCALE))
}

# The middle of a window's title bar, drawn by the window manager: "x y".
title_bar_point() {
  local info x y width top
  info=$(xwininfo -id "$1")
  x=$(printf '%s\n' "$info" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p')
  y=$(printf '%s\n' "$info" | sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p')
  width=$(printf '%s\n' "$info" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  printf '%s %s\n' $((x + width / 2)) $((y - ${top:-20} / 2))
}

# drag FROM_X FROM_Y TO_X TO_Y: press, move in steps as a hand does, release.
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  local step
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8))
    sleep 0.02
  done
  xdotool mouseup 1
}

# The xdotool key name of a character of the keys to type.
key_name() {
  case "$1" in
    [A-Z]) printf '%s\n' "$1" | tr 'A-Z' 'a-z' ;;
    [0-9]) printf '%s\n' "$1" ;;
    -) echo minus ;;
    ,) echo comma ;;
    .) echo period ;;
    *) echo space ;;
  esac
}

# The hit count and the keys still to type in a BottomWindow title of Play.
hits_in() { printf '%s\n' "$1" | sed -n 's/.*Hit: *\([0-9]*\).*/\1/p'; }
keys_in() { printf '%s\n' "$1" | sed -n 's/.*Hit: *[0-9]*   \(.*\)$/\1/p'; }

# start_play BOTTOM_WINDOW: from "push any key" through the countdown to the first word.
start_play() {
  wait_until 20 "\"push any key\" in the BottomWindow" sh -c "xprop -id $1 _NET_WM_NAME | grep -q 'push any key'" ||
    return 1
  xdotool key space
  wait_until 20 "the countdown to end" sh -c "xprop -id $1 _NET_WM_NAME | grep -q 'Hit:'"
}

# robot_typist BOTTOM_WINDOW SECONDS [HITS SHOT]: plays a run to 100 hits, from "push any key"
# or on from where Play stands, reading what to type from the BottomWindow's title as a person
# reads it; with HITS and SHOT, saves a screenshot SHOT once that many hits are shown. Fails
# when the run stalls.
robot_typist() {
  local bottom=$1 limit=$2 shotAt=${3:-} shot=${4:-}
  case "$(title_of "$bottom")" in *Hit:*) ;; *) start_play "$bottom" || return 1 ;; esac
  local deadline=$((SECONDS + limit)) title hits keys last=-1 since=$SECONDS pressedAt=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    title=$(title_of "$bottom")
    case "$title" in *Hit:*) ;; *) break ;; esac  # the run is over: the title was given back
    hits=$(hits_in "$title")
    keys=$(keys_in "$title")
    [ "${hits:-0}" -ge 100 ] && return 0
    if [ -n "$shotAt" ] && [ "${hits:-0}" -ge "$shotAt" ]; then
      screenshot "$shot"
      shotAt=""
    fi
    # A finished word still shows its last key for one tick: the same keys as when that key was
    # pressed, one hit later. The next word comes with the next tick.
    if [ "$hits" != "$last" ] && [ -n "$keys" ] && ! { [ "$hits" = $((last + 1)) ] && [ "$keys" = "$pressedAt" ]; }; then
      xdotool key "$(key_name "${keys:0:1}")"
      last=$hits
      pressedAt=$keys
      since=$SECONDS
    elif [ $((SECONDS - since)) -ge 3 ]; then
      last=-1  # no hit for a while: the key was lost, type it again
      pressedAt=""
    fi
    sleep 0.01
  done
  # The title is given back right after the 100th hit, often before we read it again.
  [ -n "$hits" ] && [ "$hits" -ge 99 ] && return 0
  log "the run stalled at ${hits:-0} hits"
  return 1
}

# The steps a player takes, as the end-to-end test and the demonstration take them.

# enter_new_player NAME: the player-select spot, "Add" (the first Tab stop after the list), the
# name, Enter. Player Select stays open with the focus on "Add".
enter_new_player() {
  xdotool mousemove $(screen_point "$BRIMET_WINDOW" 252 40) click 1
  wait_until 10 "Player Select" brimet_window_active "Player Select" || return 1
  xdotool key Tab space
  wait_until 10 "Add Player" brimet_window_active "Add Player" || return 1
  xdotool type --delay 40 "$1"
  xdotool key Return
  wait_until 10 "Add Player to close" brimet_window_gone "Add Player"
}

# add_player NAME: enter_new_player, then "更新" and the list's first entry; Enter. For a roster
# without players.
add_player() {
  enter_new_player "$1" || return 1
  xdotool key Tab Tab space Tab Tab Down Return
  wait_until 10 "Player Select to close" brimet_window_gone "Player Select"
}

# capture ICON_X ICON_Y WINDOW: drags a capture icon (client point of the menu) onto the title
# bar of WINDOW and confirms.
capture() {
  drag $(screen_point "$BRIMET_WINDOW" "$1" "$2") $(title_bar_point "$3")
  wait_until 10 "the confirmation box" brimet_window_active "確認" || return 1
  xdotool key Return
  wait_until 10 "the box to close" brimet_window_gone "確認"
}
