#!/usr/bin/env bash
# The X11 program's costs as ratios to baselines measured in the same run, in alternating order,
# round after round; it prints each ratio's median and range over the rounds. Absolute times
# drift with the machine's load; a ratio to a neighbour that shares the same conditions does not.
#
#   CPU of a run      brimet during Play, typed by brimet-x11-probe (a key every 60 ms), against
#                     bench-gtk-timer (GTK 3, a 3 ms timeout at low priority) and bench-timerfd
#                     (a bare 3 ms timerfd loop), both running over the same seconds.
#   key to title      the median time from an injected key until the BottomWindow's title shows
#                     the hit, against bench-key-title (RECORD, a title written on a 3 ms timerfd
#                     tick) typed by the same probe on the same desktop.
#   peak memory       VmHWM of brimet at its menu, as the first GTK program on a fresh X server
#                     and not first, against bench-gtk-label (one window, a Japanese label).
#   start             loading the largest word library (127 files, 9999 lines) against listing
#                     and reading the same files (brimet_bench: CPU time, repetitions interleaved
#                     at random).
#   history           appending a run to a history of 10,000 runs against saving the record book
#                     (CPU time, as start); and opening the History window of those 10,000 runs
#                     (read, laid out, drawn on the simulated desktop), in milliseconds.
#
# Not a test, and not part of scripts/test.sh: it takes several minutes.
# Usage: bench/ratios.sh [ROUNDS]   (7 rounds by default; BRIMET_BUILD: another build folder;
#        BRIMET_RATIOS="runs memory start history": the parts to measure; BRIMET_RATIOS_KEEP=1 keeps the
#        folder of the measurements and names it)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BRIMET_BUILD:-build/linux}
ROUNDS=${1:-7}
PARTS=" ${BRIMET_RATIOS:-runs memory start history} "
part() { [[ "$PARTS" == *" $1 "* ]]; }

scripts/deps.sh build x11 x11-test
[ "$BUILD" = build/linux ] && cmake --preset linux >/dev/null
cmake --build "$BUILD" --target brimet brimet-x11-probe brimet_bench bench-gtk-timer bench-gtk-label \
  bench-key-title bench-timerfd >/dev/null
BIN=$ROOT/$BUILD
PROBE=$BIN/brimet-x11-probe

# shellcheck source=tests/e2e/x11/desktop.sh
. tests/e2e/x11/desktop.sh
OUT=$(mktemp -d "${TMPDIR:-/tmp}/brimet-ratios.XXXXXX")
BASELINE_PIDS=()  # baselines running now, stopped by PID
stop_baselines() {
  local pid
  for pid in "${BASELINE_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  BASELINE_PIDS=()
}
trap 'stop_baselines; stop_desktop; if [ -n "${BRIMET_RATIOS_KEEP:-}" ]; then log "measurements kept in $OUT"; else rm -rf "$OUT"; fi' EXIT
trap 'exit 1' INT TERM
words=$BUILD/word
compgen -G "$words/*" >/dev/null || words=words/default

LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
log "load average before: $LOAD_BEFORE (1, 5, 15 min; $(nproc) cores)"

# figure FILE NAME: the value of a "NAME value" line.
figure() { sed -n "s/^$2 //p" "$1"; }
# note LIST VALUE: appends VALUE to the file $OUT/LIST.
note() { echo "$2" >>"$OUT/$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.4f\n", a / b; else print "nan" }'; }
# stats LIST [DECIMALS]: "median min max count" of the numbers in $OUT/LIST.
stats() {
  [ -f "$OUT/$1" ] || touch "$OUT/$1"
  sort -g "$OUT/$1" | awk -v d="${2:-2}" '{ v[NR] = $1 } END {
    if (NR == 0) { print "- - - 0"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    f = "%." d "f %." d "f %." d "f %d\n"
    printf f, m, v[1], v[NR], NR }'
}

new_game_folder() {
  local game=$1
  mkdir -p "$game/word" "$game/dat"
  cp "$words"/* "$game/word/"
}

# ---------------------------------------------------------------------------------------------
# A run: CPU and key to title.

brimet_round() {
  local r=$1
  "$BIN/bench/bench-gtk-timer" >/dev/null 2>&1 &
  BASELINE_PIDS+=($!)
  local gtk=$!
  "$BIN/bench/bench-timerfd" &
  BASELINE_PIDS+=($!)
  local timerfd=$!
  xdotool windowactivate --sync "$BRIMET_WINDOW"
  xdotool key Return
  "$PROBE" "$BOTTOM" "$BRIMET_PID" "$gtk" "$timerfd" >"$OUT/brimet.$r.txt"
  stop_baselines
  local file=$OUT/brimet.$r.txt cpu
  cpu=$(figure "$file" program_cpu_percent)
  note cpu.brimet "$cpu"
  note cpu.gtk "$(figure "$file" cpu_percent_$gtk)"
  note cpu.timerfd "$(figure "$file" cpu_percent_$timerfd)"
  note ratio.cpu_gtk "$(ratio "$cpu" "$(figure "$file" cpu_percent_$gtk)")"
  note ratio.cpu_timerfd "$(ratio "$cpu" "$(figure "$file" cpu_percent_$timerfd)")"
  note latency.brimet "$(figure "$file" latency_median_ms)"
  note p99.brimet "$(figure "$file" latency_p99_ms)"
  wait_until 20 "the Finish dialog" brimet_window_active Finish
  xdotool key Return
  wait_until 10 "Finish to close" brimet_window_gone Finish
}

client_round() {
  local r=$1
  "$BIN/bench/bench-key-title" "$BOTTOM" &
  BASELINE_PIDS+=($!)
  local client=$!
  "$PROBE" "$BOTTOM" "$client" >"$OUT/client.$r.txt"
  stop_baselines
  note cpu.client "$(figure "$OUT/client.$r.txt" program_cpu_percent)"
  note latency.client "$(figure "$OUT/client.$r.txt" latency_median_ms)"
  note p99.client "$(figure "$OUT/client.$r.txt" latency_p99_ms)"
}

measure_runs() {
  log "runs: $ROUNDS rounds of a brimet run and a bench-key-title run, in alternating order"
  start_desktop "$OUT/runs"
  start_terminal "Terminal 1" 70x8+420+120 "$OUT/t1.keys"
  TOP=$TERMINAL_WINDOW
  start_terminal "Terminal 2" 70x8+420+420 "$OUT/t2.keys"
  BOTTOM=$TERMINAL_WINDOW
  new_game_folder "$OUT/runs/game"
  start_brimet "$BIN/brimet" "$OUT/runs/game"
  add_player bench
  capture 62 104 "$TOP"
  capture 125 104 "$BOTTOM"
  local r
  for r in $(seq "$ROUNDS"); do
    if [ $((r % 2)) -eq 1 ]; then
      brimet_round "$r"
      client_round "$r"
    else
      client_round "$r"
      brimet_round "$r"
    fi
    note ratio.latency "$(ratio "$(sed -n "${r}p" "$OUT/latency.brimet")" "$(sed -n "${r}p" "$OUT/latency.client")")"
    log "round $r: CPU brimet $(tail -n 1 "$OUT/cpu.brimet") %, GTK timer $(tail -n 1 "$OUT/cpu.gtk") %;" \
      "key to title brimet $(tail -n 1 "$OUT/latency.brimet") ms, client $(tail -n 1 "$OUT/latency.client") ms"
  done
  xdotool windowactivate --sync "$BRIMET_WINDOW"
  xdotool key Escape
  wait_brimet_exit 20
  stop_desktop
}

# ---------------------------------------------------------------------------------------------
# Peak memory at the menu.

# peak_kb PID: VmHWM once it has stayed the same for half a second (at most 10 s), in PEAK.
peak_kb() {
  local last=-1 now same=0
  for _ in $(seq 100); do
    now=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status")
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 5 ] && break
    else
      same=0
      last=$now
    fi
    sleep 0.1
  done
  PEAK=$last
}

# brimet_peak: brimet started on the current desktop, its peak memory at the menu in PEAK.
brimet_peak() {
  local game=$OUT/memory/game
  [ -d "$game" ] || new_game_folder "$game"
  start_brimet "$BIN/brimet" "$game"
  peak_kb "$BRIMET_PID"
  kill "$BRIMET_PID"
  wait "$BRIMET_PID" 2>/dev/null || true
  BRIMET_PID=""
}

# label_peak: the same for the label window.
label_peak() {
  "$BIN/bench/bench-gtk-label" >/dev/null 2>&1 &
  BASELINE_PIDS+=($!)
  local label=$!
  wait_until 20 "the label window" sh -c "xdotool search --all --onlyvisible --pid $label --name bench-gtk-label | grep -q ."
  peak_kb "$label"
  stop_baselines
}

measure_memory() {
  log "peak memory: $ROUNDS fresh X servers, brimet first, then brimet and a GTK label window in alternating order"
  local r first second label
  for r in $(seq "$ROUNDS"); do
    start_desktop "$OUT/memory/desktop"
    brimet_peak
    first=$PEAK
    label_peak  # whatever brimet left undone for the first GTK program is done now
    if [ $((r % 2)) -eq 1 ]; then
      brimet_peak
      second=$PEAK
      label_peak
      label=$PEAK
    else
      label_peak
      label=$PEAK
      brimet_peak
      second=$PEAK
    fi
    stop_desktop
    note memory.first "$first"
    note memory.second "$second"
    note memory.label "$label"
    note ratio.memory_first "$(ratio "$first" "$second")"
    local larger=$((first > second ? first : second))
    note ratio.memory_label "$(ratio "$larger" "$label")"
    log "round $r: brimet first $first kB, not first $second kB, label window $label kB"
  done
}

# ---------------------------------------------------------------------------------------------
# Start: the word library.

measure_start() {
  log "start: loading the largest word library against listing and reading it"
  "$BIN/bench/brimet_bench" --benchmark_filter='^BM_LoadLargestLibrary' --benchmark_repetitions=$((ROUNDS * 4)) \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 >"$OUT/load.txt" 2>&1
  local load_line
  load_line=$(grep '^BM_LoadLargestLibrary takes' "$OUT/load.txt")
  read -r load_median load_min load_max load_count < <(
    printf '%s\n' "$load_line" | sed -n 's/.*takes \([0-9.]*\) times.*median of \([0-9]*\); range \([0-9.]*\)-\([0-9.]*\)).*/\1 \3 \4 \2/p')
}

# ---------------------------------------------------------------------------------------------
# History: a run appended, the History window opened.

measure_history() {
  log "history: a run appended against the record book saved; the History window of 10,000 runs opened"
  "$BIN/bench/brimet_bench" --benchmark_filter='^BM_AppendRun|^BM_OpenHistoryWindowOf10000Runs$' \
    --benchmark_repetitions=$((ROUNDS * 2)) --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
    >"$OUT/history.txt" 2>&1
  read -r append_median append_min append_max append_count < <(
    sed -n 's/^BM_AppendRun takes \([0-9.]*\) times.*median of \([0-9]*\); range \([0-9.]*\)-\([0-9.]*\)).*/\1 \3 \4 \2/p' \
      "$OUT/history.txt")
  # The median row: its wall time and CPU time.
  read -r open_wall open_cpu < <(awk '$1 == "BM_OpenHistoryWindowOf10000Runs_median" { print $2, $4 }' "$OUT/history.txt")
}

load_median=- load_min=- load_max=- load_count=0
append_median=- append_min=- append_max=- append_count=0 open_wall=- open_cpu=-
if part runs; then measure_runs; fi
if part memory; then measure_memory; fi
if part start; then measure_start; fi
if part history; then measure_history; fi
LOAD_AFTER=$(cut -d' ' -f1-3 /proc/loadavg)

# ---------------------------------------------------------------------------------------------
row() {  # row TITLE LIST GOAL
  local median min max count
  read -r median min max count < <(stats "$2")
  printf '%-44s %7s  %5s-%-5s %3s   %s\n' "$1" "$median" "$min" "$max" "$count" "$3"
}
echo
echo "brimet figures, $(date '+%Y-%m-%d %H:%M'); load average $LOAD_BEFORE before, $LOAD_AFTER after ($(nproc) cores)"
printf '%-44s %7s  %-11s %3s   %s\n' "ratio" "median" "range" "n" "goal"
row "CPU of a run / GTK 3 ms timeout" ratio.cpu_gtk "<= 1.2"
row "CPU of a run / bare 3 ms timerfd loop" ratio.cpu_timerfd ""
row "key to title, median / 3 ms tick client" ratio.latency "<= 1.1"
row "peak memory, first GTK program / not first" ratio.memory_first "0.91-1.10"
row "peak memory (the larger) / GTK label window" ratio.memory_label "<= 1.5"
printf '%-44s %7s  %5s-%-5s %3s   %s\n' "loading the largest library / list and read" "$load_median" "$load_min" \
  "$load_max" "$load_count" "<= 1.5"
printf '%-44s %7s  %5s-%-5s %3s   %s\n' "a run appended / the record book saved" "$append_median" "$append_min" \
  "$append_max" "$append_count" "<= 1"
echo
printf '%-44s %7s  %s\n' "medians" "" "range"
for entry in "cpu.brimet:CPU of brimet during Play, % of a core" "cpu.gtk:CPU of the GTK 3 ms timeout, %" \
  "cpu.timerfd:CPU of the timerfd loop, %" "cpu.client:CPU of the 3 ms tick client, %" \
  "latency.brimet:key to title, brimet, ms" "latency.client:key to title, client, ms" \
  "p99.brimet:key to title, 99th percentile, brimet, ms" "p99.client:key to title, 99th percentile, client, ms" \
  "memory.first:peak memory, brimet first, kB" "memory.second:peak memory, brimet not first, kB" \
  "memory.label:peak memory, GTK label window, kB"; do
  decimals=2
  case "$entry" in memory.*) decimals=0 ;; esac
  read -r median min max count < <(stats "${entry%%:*}" "$decimals")
  printf '%-44s %7s  %s-%s\n' "${entry#*:}" "$median" "$min" "$max"
done
printf '%-44s %7s  (CPU %s ms; goal < 100 ms)\n' "History window of 10,000 runs opened, ms" "$open_wall" "$open_cpu"
