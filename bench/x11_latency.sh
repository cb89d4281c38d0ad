#!/usr/bin/env bash
# Figures of the X11 program on Xvfb with openbox, one run each with and without skipping title
# writes that change nothing: key-to-title latency (an injected key until the BottomWindow's
# title shows the hit; median and 99th percentile), the record against the wall-clock duration
# of Play, and the CPU time of brimet and of the window manager per second of play.
# Not a test: it prints figures. Usage: bench/x11_latency.sh  (BRIMET_BUILD: another build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BRIMET_BUILD:-build/linux}

scripts/deps.sh build x11 x11-test
[ "$BUILD" = build/linux ] && cmake --preset linux >/dev/null
cmake --build "$BUILD" --target brimet brimet-x11-probe >/dev/null

# shellcheck source=tests/e2e/x11/desktop.sh
. tests/e2e/x11/desktop.sh
OUT=$(mktemp -d "${TMPDIR:-/tmp}/brimet-latency.XXXXXX")
trap 'stop_desktop; rm -rf "$OUT"' EXIT
trap 'exit 1' INT TERM  # so that the processes started here are stopped on an interruption too
words=$BUILD/word
compgen -G "$words/*" >/dev/null || words=words/default

# measure NAME [ENV=VALUE...]: one run; figures into $OUT/NAME.txt
measure() {
  local name=$1
  shift
  local game="$OUT/$name/game"
  mkdir -p "$game/word" "$game/dat"
  cp "$words"/* "$game/word/"
  start_desktop "$OUT/$name/desktop"
  start_terminal "Terminal 1" 70x8+420+120 "$OUT/$name/t1.keys"
  local top=$TERMINAL_WINDOW
  start_terminal "Terminal 2" 70x8+420+420 "$OUT/$name/t2.keys"
  local bottom=$TERMINAL_WINDOW
  local wm=${DESKTOP_PIDS[0]}
  env "$@" true  # the settings are valid
  (cd "$game" && exec env "$@" "$ROOT/$BUILD/brimet") >"$OUT/$name/brimet.log" 2>&1 &
  BRIMET_PID=$!
  wait_until 20 "brimet" sh -c "xdotool search --all --onlyvisible --pid $BRIMET_PID --name '^brimet\$' | grep -q ."
  BRIMET_WINDOW=$(xdotool search --all --onlyvisible --pid "$BRIMET_PID" --name '^brimet$' | head -n 1)
  wait_until 20 "the menu" sh -c "xwininfo -id $BRIMET_WINDOW | grep -q 'Height: 400'"
  add_player bench
  capture 62 104 "$top"
  capture 125 104 "$bottom"
  xdotool windowactivate --sync "$BRIMET_WINDOW"
  xdotool key Return
  "$BUILD/brimet-x11-probe" "$bottom" "$BRIMET_PID" "$wm" |
    sed "s/^program_cpu_percent /brimet_cpu_percent /; s/^cpu_percent_$wm /wm_cpu_percent /" >"$OUT/$name.txt"
  wait_until 20 "the Finish dialog" brimet_window_active Finish
  local record
  record=$(od -An -t d4 -j 52 -N 4 "$game/dat/0.dat" | tr -d ' ')
  echo "record_hundredths $record" >>"$OUT/$name.txt"
  xdotool key Return
  wait_until 10 "Finish to close" brimet_window_gone Finish
  xdotool windowactivate --sync "$BRIMET_WINDOW"
  xdotool key Escape
  wait_brimet_exit 20
  stop_desktop
}

figure() { sed -n "s/^$2 //p" "$OUT/$1.txt"; }

measure skip
measure every BRIMET_WRITE_EVERY_TITLE=1

printf '\n%-44s %14s %14s\n' "" "skip unchanged" "write every"
for key in keys latency_median_ms latency_p99_ms play_seconds record_hundredths brimet_cpu_percent wm_cpu_percent; do
  printf '%-44s %14s %14s\n' "$key" "$(figure skip $key)" "$(figure every $key)"
done
for name in skip every; do
  record=$(figure $name record_hundredths)
  wall=$(figure $name play_seconds)
  printf 'record - wall clock of Play (%s): %s hundredths\n' "$name" \
    "$(awk -v r="$record" -v w="$wall" 'BEGIN { printf "%+.1f", r - w * 100 }')"
done
awk -v a="$(figure every brimet_cpu_percent)" -v b="$(figure skip brimet_cpu_percent)" \
  -v c="$(figure every wm_cpu_percent)" -v d="$(figure skip wm_cpu_percent)" 'BEGIN {
  printf "CPU ratio write-every / skip: brimet %.2f, window manager %.2f\n", (b > 0 ? a / b : 0), (d > 0 ? c / d : 0) }'
echo "Goals: median latency <= one tick (3 ms) + 1 ms; record within 2 hundredths of the wall clock; brimet < 2 % of a core."
