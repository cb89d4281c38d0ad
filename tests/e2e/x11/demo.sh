#!/usr/bin/env bash
# A demonstration for a machine without a display: a virtual desktop (Xvfb, openbox, two
# terminal windows) on which a robot typist plays one whole run of brimet as a person would.
# Screenshots go to OUT_DIR; the result is printed.
# Usage: tests/e2e/x11/demo.sh PROGRAM WORDS_DIR OUT_DIR
set -euo pipefail

PROGRAM=$(realpath "$1")
WORDS=$(realpath "$2")
OUT=$(mkdir -p "$3" && realpath "$3")
HERE=$(dirname "$(realpath "$0")")
# shellcheck source=tests/e2e/x11/desktop.sh
. "$HERE/desktop.sh"

GAME="$OUT/game"  # the demonstration's own word and dat folders
rm -rf "$GAME"
mkdir -p "$GAME/word" "$GAME/dat"
cp "$WORDS"/* "$GAME/word/"

fail() {
  log "the demonstration stopped: $*"
  screenshot "$OUT/stopped.png"
  cat "$DESKTOP_WORK/brimet.log" 2>/dev/null || true
  exit 1
}
trap stop_desktop EXIT
trap 'fail "interrupted"' INT TERM

log "a virtual desktop: Xvfb, openbox and two terminal windows"
start_desktop "$OUT/desktop" || fail "no virtual desktop"
start_terminal "Terminal 1" 70x8+420+120 "$OUT/desktop/top.keys" || fail "no terminal"
TOP=$TERMINAL_WINDOW
start_terminal "Terminal 2" 70x8+420+420 "$OUT/desktop/bottom.keys" || fail "no terminal"
BOTTOM=$TERMINAL_WINDOW

log "brimet starts; the robot adds itself as a player"
start_brimet "$PROGRAM" "$GAME" || fail "brimet did not start"
add_player robot || fail "the player could not be added"
screenshot "$OUT/1-menu.png"

log "it drags TOP onto Terminal 1's title bar and BOTTOM onto Terminal 2's"
capture 62 104 "$TOP" || fail "Terminal 1 not captured"
capture 125 104 "$BOTTOM" || fail "Terminal 2 not captured"

log "Enter: the run plays in the two title bars; the robot types what Terminal 2's title shows"
xdotool windowactivate --sync "$BRIMET_WINDOW"
xdotool key Return
started=$SECONDS
robot_typist "$BOTTOM" 180 40 "$OUT/2-run.png" || fail "the run did not finish"
wait_until 20 "the Finish dialog" brimet_window_active Finish || fail "no Finish dialog"
screenshot "$OUT/3-finish.png"
seconds=$((SECONDS - started))
xdotool key Return
wait_until 10 "Finish to close" brimet_window_gone Finish || fail "the Finish dialog stays"
xdotool windowactivate --sync "$BRIMET_WINDOW"
xdotool key Escape
wait_brimet_exit 20 || fail "brimet did not end"

record=$(od -An -t d4 -j 52 -N 4 "$GAME/dat/0.dat" | tr -d ' ')
misses=$(od -An -t d4 -j 56 -N 4 "$GAME/dat/0.dat" | tr -d ' ')
echo
echo "The robot's run: 100 keys in $((record / 100)).$(printf '%02d' $((record % 100))) s" \
  "($((600000 / (record > 0 ? record : 1))) keys a minute), $misses misses;" \
  "about $seconds s of wall-clock time from Enter to the Finish dialog."
echo "Screenshots: $OUT/1-menu.png, 2-run.png, 3-finish.png"
