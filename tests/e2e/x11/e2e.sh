#!/usr/bin/env bash
# brimet on a real X server, played as a person plays it: an unknown option refused, a refused
# start, a player added by keyboard, both windows captured by dragging the icons onto their title
# bars, a whole run typed from the BottomWindow's title with a letter key held down once and kana
# typed in other spellings than the one shown, the "Finish" dialog, the stored files byte for byte,
# the titles given back exactly, a second player added and deleted after a "いいえ", a second run
# ended by Escape, a run with --strict in which another spelling is a miss, the History window of
# the two runs opened from "Result" and closed again; then, with a TopWindow
# title of about 400 KB, runs ended by SIGTERM, SIGINT and SIGHUP, a second copy refused, a run
# ended by kill -9 whose titles the next start gives back; and a captured window closed in the
# middle of a run.
# Usage: tests/e2e/x11/e2e.sh PROGRAM WORDS_DIR OUT_DIR
set -euo pipefail

PROGRAM=$(realpath "$1")
TITLE_TOOL=$(dirname "$PROGRAM")/brimet-x11-title
WORDS=$(realpath "$2")
OUT=$(mkdir -p "$3" && realpath "$3")
HERE=$(dirname "$(realpath "$0")")
# shellcheck source=tests/e2e/x11/desktop.sh
. "$HERE/desktop.sh"

WORK=$(mktemp -d "$OUT/run.XXXXXX")
PLAY="$WORK/play"
mkdir -p "$PLAY/word" "$PLAY/dat"
cp "$WORDS"/* "$PLAY/word/"

fail() { fail_suite "$*" "$DESKTOP_WORK/brimet.log"; }
trap end_suite EXIT
trap 'fail "interrupted"' INT TERM

# The BottomWindow's title shows HITS hits and KEYS still to type.
bottom_shows() {
  local title
  title=$(title_of "$BOTTOM")
  [ "$(hits_in "$title")" = "$1" ] && [ "$(keys_in "$title")" = "$2" ]
}

# The BottomWindow's title shows HITS hits and other keys than KEYS: the next word once a word is
# done (its last key stays in the title until the next word is drawn).
bottom_moved_on() {
  local title
  title=$(title_of "$BOTTOM")
  [ "$(hits_in "$title")" = "$1" ] && [ "$(keys_in "$title")" != "$2" ]
}

# In Play: types the first key the BottomWindow's title TITLE shows and waits until it is counted:
# one hit more and the keys after it shown, or the next word. Typing the keys as shown is typing
# the line as written, which the title shows until the player takes another spelling.
type_shown_key() {
  local hits keys
  hits=$(hits_in "$1")
  keys=$(keys_in "$1")
  xdotool key "$(key_name "${keys:0:1}")"
  if [ ${#keys} -gt 1 ]; then
    wait_until 10 "the hit on ${keys:0:1} of $keys" bottom_shows $((hits + 1)) "${keys:1}"
  else
    wait_until 10 "the word after ${keys}" bottom_moved_on $((hits + 1)) "$keys"
  fi
}

# other_spelling KEYS: when the keys to type begin with a kana that an input method also takes in
# another spelling, and more keys follow it, prints the keys as written, the other spelling, and
# the keys of that kana the title shows after each key of it but the last. After the last one the
# title shows the keys that follow the written ones. (The Wine journey takes the same ones.)
other_spelling() {
  case "$1" in
    SHA?*) echo "SHA SYA HA A" ;;
    SHU?*) echo "SHU SYU HU U" ;;
    SHO?*) echo "SHO SYO HO O" ;;
    CHA?*) echo "CHA TYA YA A" ;;
    CHU?*) echo "CHU TYU YU U" ;;
    CHO?*) echo "CHO TYO YO O" ;;
    JA?*) echo "JA ZYA YA A" ;;
    JU?*) echo "JU ZYU YU U" ;;
    JO?*) echo "JO ZYO YO O" ;;
    SHI?*) echo "SHI SI HI" ;;  # the written spelling is shown while both are open
    CHI?*) echo "CHI TI I" ;;
    TSU?*) echo "TSU TU SU" ;;
    FU?*) echo "FU HU U" ;;
    JI?*) echo "JI ZI I" ;;
    # ん written NN before a consonant, typed as one N: the title shows the second N until the
    # consonant comes.
    NN[BCDFGHJKLMPQRSTVWXZ]?*) echo "${1:0:3} N${1:2:1} N${1:2:1}" ;;
    # ん written N before a consonant, typed XN.
    N[BCDFGHJKLMPQRSTVWXZ]*) echo "N XN N" ;;
    *) return 1 ;;
  esac
}

# In Play, while fewer than UNTIL hits are shown: types what the BottomWindow shows, but where it
# begins with a kana that has another spelling, types that spelling instead, checking after each
# of its keys that it is a hit and that the title shows the keys still to type in the spelling
# taken. Fails on a key not counted so, and when no word offered another spelling.
type_other_spellings() {
  local until=$1 taken=0 title hits keys last="" i expect rest
  local -a other
  while :; do
    title=$(title_of "$BOTTOM")
    hits=$(hits_in "$title")
    keys=$(keys_in "$title")
    if [ -z "$hits" ] || [ "$hits" -ge "$until" ]; then break; fi
    # After a doubled consonant (っ) the next kana must begin with that letter: the keys shown
    # begin with the last key then, and are typed as shown.
    if [ -n "$last" ] && [ "${keys:0:1}" != "$last" ] && read -r -a other < <(other_spelling "$keys"); then
      rest=${keys:${#other[0]}}
      log "typing ${other[1]} for the ${other[0]} of $keys"
      for ((i = 0; i < ${#other[1]}; i++)); do
        xdotool key "$(key_name "${other[1]:i:1}")"
        expect=$rest
        [ $((i + 1)) -lt ${#other[1]} ] && expect=${other[i + 2]}$rest
        if ! wait_until 10 "the title to show $expect" bottom_shows $((hits + i + 1)) "$expect"; then
          log "after ${other[1]:0:i+1} of ${other[1]} for $keys: $(title_of "$BOTTOM")"
          return 1
        fi
      done
      last=${other[1]: -1}
      taken=$((taken + 1))
    else
      type_shown_key "$title" || return 1
      last=${keys:0:1}
    fi
  done
  log "$taken kana typed in another spelling than the one shown"
  [ "$taken" -gt 0 ]
}

# In Play with --strict: types what the BottomWindow shows until it begins with a kana that has
# another spelling, then that spelling up to its first key that differs from the keys shown, and
# then the key shown there. The other key must be a miss: the title shows the hit on the key shown
# right after the keys before it.
miss_other_spelling() {
  local title hits keys last="" k c
  local -a other
  for _ in $(seq 80); do
    title=$(title_of "$BOTTOM")
    hits=$(hits_in "$title")
    keys=$(keys_in "$title")
    if [ -n "$last" ] && [ "${keys:0:1}" != "$last" ] && read -r -a other < <(other_spelling "$keys"); then
      k=0
      while [ "${other[0]:k:1}" = "${other[1]:k:1}" ]; do k=$((k + 1)); done
      log "typing ${other[1]:0:k+1} for the ${other[0]} of $keys, then ${other[0]:k:1}"
      for c in $(printf '%s' "${other[1]:0:k+1}${other[0]:k:1}" | fold -w1); do
        xdotool key "$(key_name "$c")"
      done
      # Keys are taken in order: once the last one is counted, the one before it has been taken.
      wait_until 10 "the title to show ${keys:k+1}" bottom_shows $((hits + k + 1)) "${keys:k+1}" && return 0
      log "after them: $(title_of "$BOTTOM")"
      return 1
    fi
    type_shown_key "$title" || return 1
    last=${keys:0:1}
  done
  log "no kana with another spelling in 80 keys"
  return 1
}

# In Play: holds the next key to type down past the desktop's repeat delay, so that the game sees
# it pressed once and then repeated, and checks that it counts as one key: one hit, one key off
# the keys to type. (A repeat taken for a miss shows in the record file's miss count instead.)
hold_next_key() {
  local title hits keys
  for _ in $(seq 50); do
    title=$(title_of "$BOTTOM")
    hits=$(hits_in "$title")
    keys=$(keys_in "$title")
    case "$keys" in [A-Z]??*) break ;; esac
    # Not a letter with two more keys behind it: type it as it is and look at the next one.
    type_shown_key "$title" || return 1
  done
  case "$keys" in [A-Z]??*) ;; *) log "no letter to hold in 50 keys"; return 1 ;; esac
  local held rest=${keys:1}
  held=$(key_name "${keys:0:1}")
  log "holding $held down"
  xdotool keydown "$held"
  if ! wait_until 10 "the held key's hit" bottom_shows $((hits + 1)) "$rest"; then
    xdotool keyup "$held"
    return 1
  fi
  sleep 1  # the desktop repeats a held key after 660 ms, then 25 times a second
  xdotool keyup "$held"
  if ! bottom_shows $((hits + 1)) "$rest"; then
    log "after the held key: $(title_of "$BOTTOM")"
    return 1
  fi
  # The next key arrives after every repeat of the held one, so once it is counted they all are.
  xdotool key "$(key_name "${rest:0:1}")"
  wait_until 10 "the key after the held one" bottom_shows $((hits + 2)) "${rest:1}"
}

# The menu's spots in client coordinates.
TOP_ICON="62 104"
BOTTOM_ICON="125 104"

# Both captured windows' title properties, whole: type, format, length and a hash of the bytes.
both_titles() { "$TITLE_TOOL" digest "$TOP" _NET_WM_NAME WM_NAME && "$TITLE_TOOL" digest "$BOTTOM" _NET_WM_NAME WM_NAME; }

# The files of dat/ with their sizes, times and contents.
dat_state() { (cd "$PLAY/dat" && ls -la --time-style=full-iso && md5sum -- *); }

# Keys typed into the BottomWindow's terminal reach it.
keyboard_free() {
  xdotool windowactivate --sync "$BOTTOM"
  xdotool type --delay 20 ok
  wait_until 10 "keys in the terminal" grep -q ok "$WORK/bottom.keys" || return 1
  : >"$WORK/bottom.keys"
}

# A new program started in PLAY with both windows captured.
start_captured() {
  start_brimet "$PROGRAM" "$PLAY" || return 1
  capture $TOP_ICON "$TOP" || return 1
  capture $BOTTOM_ICON "$BOTTOM"
}

# Enter on the menu starts a run: the BottomWindow shows "push any key".
begin_run() {
  xdotool windowactivate --sync "$BRIMET_WINDOW"
  xdotool key Return
  wait_until 10 "the run" sh -c "xprop -id $BOTTOM _NET_WM_NAME | grep -q 'push any key'"
}

start_run() { start_captured && begin_run; }

step "no X11 display: a clear message and exit status 2"
set +e
NO_X=$(cd "$PLAY" && env -u DISPLAY WAYLAND_DISPLAY=wayland-0 "$PROGRAM" 2>&1)
NO_X_STATUS=$?
set -e
check test "$NO_X_STATUS" -eq 2
case "$NO_X" in *Wayland*X11*) ;; *) fail "unclear message without X11: $NO_X" ;; esac

step "desktop: Xvfb, openbox and two terminals"
start_desktop "$WORK/desktop" || fail "no desktop"

step "an unknown option: the usage on stderr and exit status 2"
set +e
USAGE=$(cd "$PLAY" && timeout 20 "$PROGRAM" --strict --bogus 2>&1 >/dev/null)
USAGE_STATUS=$?
set -e
check test "$USAGE_STATUS" -eq 2
case "$USAGE" in *'unknown option "--bogus"'*'usage: brimet [--strict]'*) ;; *) fail "unclear message for an unknown option: $USAGE" ;; esac

# The top window's title needs code page 932's extensions (①) and has a character outside it:
# it is read as '?' yet must come back exactly, property type and all.
start_terminal $'上の端末 \xe2\x91\xa0 \xf0\x9f\x98\x80' 70x8+420+120 "$WORK/top.keys" || fail "no top terminal"
TOP=$TERMINAL_WINDOW
TOP_PID=$TERMINAL_PID
start_terminal "Bottom Term" 70x8+420+420 "$WORK/bottom.keys" || fail "no bottom terminal"
BOTTOM=$TERMINAL_WINDOW
TOP_BEFORE=$(title_properties "$TOP")
BOTTOM_BEFORE=$(title_properties "$BOTTOM")

step "start: the menu at the top-left corner, client area 300x400"
start_brimet "$PROGRAM" "$PLAY" || fail "brimet did not start"
MAIN=$BRIMET_WINDOW
check test "$(screen_point "$MAIN" 0 0 | cut -d' ' -f1)" -le 10
xprop -id "$MAIN" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the menu is not kept above"
xprop -id "$MAIN" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the menu has a taskbar entry"
screenshot "$OUT/menu.png"

step "a start with no player is refused"
xdotool windowactivate --sync "$MAIN"
xdotool key Return
wait_until 10 "the Error box" brimet_window_active Error || fail "no Error box for a start without a player"
xdotool key Return
wait_until 10 "the Error box to close" brimet_window_gone Error || fail "the Error box stays"
check test "$(title_of "$BOTTOM")" = "Bottom Term"

step "a player added through the dialogs by keyboard"
enter_new_player alice || fail "alice not added through Player Select and Add Player"
xdotool key Tab Tab space  # "Del", "更新": the list shows the new name
xdotool key Tab Tab Down   # "OK", the list: its first entry
xdotool key Return
wait_until 10 "Player Select to close" brimet_window_gone "Player Select" || fail "Player Select stays open"
wait_until 10 "the roster file" test -s "$PLAY/dat/apname.dat" || fail "no roster file"
{
  printf 'AllPlayerName\0'; head -c 16 /dev/zero
  printf 'alice'; head -c 28 /dev/zero
  head -c $((9 * 33)) /dev/zero
  printf '\0\0\0\0'  # the selected slot, 0
} >"$WORK/apname.expected"
cmp "$WORK/apname.expected" "$PLAY/dat/apname.dat" || fail "dat/apname.dat differs from what the dialogs entered"

step "both windows captured by dragging the icons onto their title bars"
capture $TOP_ICON "$TOP" || fail "the TopWindow was not captured and confirmed"
capture $BOTTOM_ICON "$BOTTOM" || fail "the BottomWindow was not captured and confirmed"

step "Enter starts the run; a letter key held down counts once; kana in other spellings than shown count; the whole run typed"
xdotool windowactivate --sync "$MAIN"
xdotool key Return
wait_until 10 "the menu to hide" sh -c "! xdotool search --all --onlyvisible --pid $BRIMET_PID --name '^brimet\$' | grep -q ." ||
  fail "the menu did not hide"
wait_until 10 "the run in the TopWindow" sh -c "xprop -id $TOP _NET_WM_NAME | grep -q 'T i m e'" ||
  fail "no run in the TopWindow's title"
# Keys now go to the game only: give the focus to a terminal as a person would.
xdotool windowactivate "$TOP" 2>/dev/null || true
RUN_START=$SECONDS
start_play "$BOTTOM" || fail "the run did not reach its first word"
hold_next_key || fail "a held key did not count as one key press"
# Up to 85 hits: the spellings taken end well before the run does.
type_other_spellings 85 || fail "another spelling than the one shown was not taken key by key"
robot_typist "$BOTTOM" 120 || fail "the run did not reach 100 hits"
wait_until 20 "the Finish dialog" brimet_window_active Finish || fail "no Finish dialog"
RUN_SECONDS=$((SECONDS - RUN_START + 1))
screenshot "$OUT/finish.png"
[ -s "$WORK/top.keys" ] && fail "the TopWindow's application got keys of the run"
[ -s "$WORK/bottom.keys" ] && fail "the BottomWindow's application got keys of the run"

step "the titles given back exactly, the Finish dialog closed, the record file byte for byte"
check test "$(title_properties "$TOP")" = "$TOP_BEFORE"
check test "$(title_properties "$BOTTOM")" = "$BOTTOM_BEFORE"
xdotool key Return
wait_until 10 "Finish to close" brimet_window_gone Finish || fail "the Finish dialog stays"
wait_until 10 "the record file" test -s "$PLAY/dat/0.dat" || fail "no record file"
check test "$(stat -c %s "$PLAY/dat/0.dat")" -eq 372
RECORD=$(od -An -t d4 -j 52 -N 4 "$PLAY/dat/0.dat" | tr -d ' ')
log "the record: $RECORD hundredths"
check test "$RECORD" -gt 0
check test "$RECORD" -le $((RUN_SECONDS * 100 + 400))
MISSES=$(od -An -t d4 -j 56 -N 4 "$PLAY/dat/0.dat" | tr -d ' ')
# The typist types no wrong key: a miss is a repeat of the held key taken for a key press, or a
# key of another spelling taken for a wrong one.
[ "$MISSES" -eq 0 ] || fail "$MISSES misses stored: the held key's repeats or other spellings counted"
{
  printf 'Record\0'; head -c 45 /dev/zero
  dd if="$PLAY/dat/0.dat" bs=1 skip=52 count=4 2>/dev/null  # the record itself, checked above
  printf '\0\0\0\0'                              # no misses
  printf '%s\0' "$(date +%m/%d/%y)"; head -c 15 /dev/zero
  head -c $((9 * 32)) /dev/zero
} >"$WORK/0.expected"
cmp "$WORK/0.expected" "$PLAY/dat/0.dat" || fail "dat/0.dat differs from the run"

step "the keyboard belongs to the terminals again; a key held down there repeats"
xdotool windowactivate --sync "$BOTTOM"
xdotool type --delay 20 ok
xdotool keydown x
sleep 1  # held as long as in the run
xdotool keyup x
xdotool key period
wait_until 10 "keys in the terminal" grep -q 'ok.*[.]' "$WORK/bottom.keys" || fail "the terminal gets no keys after the run"
# Otherwise the held key of the run proved nothing.
[ "$(tr -cd x <"$WORK/bottom.keys" | wc -c)" -ge 3 ] || fail "a key held down does not repeat on this desktop"
: >"$WORK/bottom.keys"

step "a second player added and selected; Del answered いいえ changes nothing, はい empties the slot"
enter_new_player bob || fail "bob not added through Player Select and Add Player"
xdotool key Tab Tab space  # "Del", "更新"
xdotool key Tab Tab Down Down  # "OK", the list: its second entry
xdotool key Tab Tab space  # "Add", "Del"
wait_until 10 "the question" brimet_window_active "確認" || fail "no question before deleting a player"
xdotool key Tab Return  # "いいえ"
wait_until 10 "the question to close" brimet_window_gone "確認" || fail "the question stays after いいえ"
wait_until 10 "Player Select" brimet_window_active "Player Select" || fail "Player Select lost the focus"
xdotool key space  # "Del" again
wait_until 10 "the question" brimet_window_active "確認" || fail "no question after いいえ: the player is no longer selected"
# The first answer has been handled in full by now.
{
  printf 'AllPlayerName\0'; head -c 16 /dev/zero
  printf 'alice'; head -c 28 /dev/zero
  printf 'bob'; head -c 30 /dev/zero
  head -c $((8 * 33)) /dev/zero
  printf '\0\0\0\0'  # the selected slot, 0
} >"$WORK/apname.bob"
cmp "$WORK/apname.bob" "$PLAY/dat/apname.dat" || fail "dat/apname.dat differs from the roster with bob added"
[ -e "$PLAY/dat/1.dat" ] && fail "いいえ wrote a record file"
xdotool key Return  # "はい", the default
wait_until 10 "the question to close" brimet_window_gone "確認" || fail "the question stays after はい"
# Slot 1 emptied by its first byte and selected, so that its record file is the one emptied.
{
  printf 'AllPlayerName\0'; head -c 16 /dev/zero
  printf 'alice'; head -c 28 /dev/zero
  printf '\0ob'; head -c 30 /dev/zero
  head -c $((8 * 33)) /dev/zero
  printf '\1\0\0\0'
} >"$WORK/apname.deleted"
wait_until 10 "the roster without bob" cmp "$WORK/apname.deleted" "$PLAY/dat/apname.dat" ||
  fail "dat/apname.dat differs from the roster with bob deleted"
# Ten empty rows: all zero behind the header, nothing of the book in memory (alice's) in it.
{
  printf 'Record\0'; head -c $((45 + 10 * 32)) /dev/zero
} >"$WORK/1.expected"
wait_until 10 "the emptied record file" cmp "$WORK/1.expected" "$PLAY/dat/1.dat" ||
  fail "dat/1.dat is not ten empty rows"
wait_until 10 "Player Select" brimet_window_active "Player Select" || fail "Player Select lost the focus"
xdotool key Tab Tab Tab Down Return  # "更新", "OK", the list: its first entry; OK
wait_until 10 "Player Select to close" brimet_window_gone "Player Select" || fail "Player Select stays open"
{
  head -c 360 "$WORK/apname.deleted"
  printf '\0\0\0\0'
} >"$WORK/apname.alice"
wait_until 10 "alice selected" cmp "$WORK/apname.alice" "$PLAY/dat/apname.dat" || fail "alice is not selected again"

step "a second run, ended by Escape"
xdotool windowactivate --sync "$MAIN"
xdotool key Return
wait_until 10 "the run" sh -c "xprop -id $BOTTOM _NET_WM_NAME | grep -q 'push any key'" || fail "the second run did not start"
xdotool key Escape
wait_brimet_exit 20 || fail "brimet did not end on Escape"
check test "$BRIMET_STATUS" -eq 0
check test "$(title_properties "$TOP")" = "$TOP_BEFORE"
check test "$(title_properties "$BOTTOM")" = "$BOTTOM_BEFORE"
[ -s "$WORK/bottom.keys" ] && fail "the terminal got the Escape of the run"
xdotool windowactivate --sync "$BOTTOM"
xdotool type --delay 20 ok
wait_until 10 "keys in the terminal" grep -q ok "$WORK/bottom.keys" || fail "the keyboard stays grabbed after the program ended"

step "--strict: another spelling than the keys shown is a miss, and the record counts it"
start_brimet "$PROGRAM" "$PLAY" --strict || fail "brimet did not start with --strict"
MAIN=$BRIMET_WINDOW
capture $TOP_ICON "$TOP" || fail "the TopWindow was not captured and confirmed"
capture $BOTTOM_ICON "$BOTTOM" || fail "the BottomWindow was not captured and confirmed"
xdotool windowactivate --sync "$MAIN"
xdotool key Return
start_play "$BOTTOM" || fail "the strict run did not reach its first word"
miss_other_spelling || fail "another spelling was not a miss with --strict"
robot_typist "$BOTTOM" 120 || fail "the strict run did not reach 100 hits"
wait_until 20 "the Finish dialog" brimet_window_active Finish || fail "no Finish dialog after the strict run"
xdotool key Return
wait_until 10 "Finish to close" brimet_window_gone Finish || fail "the Finish dialog stays"
# alice's Top 10 now holds the first run, without a miss, and this one, with one. A row is a
# record, the misses and the date: 32 bytes.
wait_until 10 "the second record" sh -c "od -An -t d4 -j 84 -N 4 '$PLAY/dat/0.dat' | grep -qv ' 0$'" ||
  fail "the strict run is not in the record file"
ROWS=$(od -An -v -t d4 -j 52 -N 320 "$PLAY/dat/0.dat" | tr -s ' ' '\n' | grep . |
  awk 'NR % 8 == 1 { record = $1 } NR % 8 == 2 && record > 0 { rows++; misses += $1 } END { print rows + 0, misses + 0 }')
[ "$ROWS" = "2 1" ] || fail "records and misses in dat/0.dat: $ROWS, expected 2 runs and 1 miss"

step "Result's 履歴 opens the History window of alice's two runs; 閉じる goes back to Result"
[ "$(grep -c '^20' "$PLAY/dat/0-history.csv")" -eq 2 ] || fail "dat/0-history.csv does not hold the two runs"
xdotool mousemove $(screen_point "$MAIN" 50 255) click 1
wait_until 10 "the Result dialog" brimet_window_active Result || fail "no Result dialog from the menu"
xdotool key Tab space  # "履歴", the Tab stop after OK
wait_until 10 "the History window" brimet_window_active History || fail "no History window from 履歴"
# The picture is drawn once its legend shows: the record line's blue and the best line's red.
picture_drawn() {
  screenshot "$WORK/history.png"
  local colours
  colours=$(convert "$WORK/history.png" -format %c histogram:info:- 2>/dev/null)
  # (Here-strings: grep -q leaving a pipe early would fail the pipeline under pipefail.)
  grep -qi '#0060C0' <<<"$colours" && grep -qi '#E04000' <<<"$colours"
}
wait_until 10 "the History window's picture" picture_drawn || fail "the History window shows no picture"
cp "$WORK/history.png" "$OUT/history.png"
xdotool key Return  # "閉じる", the default
wait_until 10 "History to close" brimet_window_gone History || fail "the History window stays"
wait_until 10 "Result again" brimet_window_active Result || fail "Result lost the focus after History"
xdotool key Escape  # (Enter would press 履歴 again, which has the focus)
wait_until 10 "Result to close" brimet_window_gone Result || fail "the Result dialog stays"
xdotool windowactivate --sync "$MAIN"
xdotool key Escape
wait_brimet_exit 20 || fail "brimet did not end on Escape"
check test "$BRIMET_STATUS" -eq 0

step "a TopWindow title of more than 256 KB"
# Japanese text and code page 932's ①, said 9000 times: about 370 KB of UTF-8.
printf '上の端末 ① とても長いタイトル %.0s' $(seq 9000) >"$WORK/long-title"
"$TITLE_TOOL" set "$TOP" _NET_WM_NAME UTF8_STRING "$WORK/long-title"
TITLES_BEFORE=$(both_titles)
log "$TITLES_BEFORE"
check test "$("$TITLE_TOOL" digest "$TOP" _NET_WM_NAME | cut -d' ' -f4)" -gt 262144

for signal in TERM INT HUP; do
  step "SIG$signal during a run: both titles given back whole, the keyboard free, exit status 0"
  start_run || fail "no run to send SIG$signal to"
  [ -e "$PLAY/dat/titles.jnl" ] || fail "no journal during the run"
  kill -"$signal" "$BRIMET_PID"
  wait_brimet_exit 20 || fail "brimet did not end on SIG$signal"
  check test "$BRIMET_STATUS" -eq 0
  check test "$(both_titles)" = "$TITLES_BEFORE"
  [ -e "$PLAY/dat/titles.jnl" ] && fail "the journal stays after SIG$signal"
  keyboard_free || fail "the keyboard stays grabbed after SIG$signal"
done

step "a second copy in the same folder says so, ends with status 0 and leaves dat/ as it was"
start_captured || fail "no first copy for the second one to meet"
FIRST_PID=$BRIMET_PID
DAT_BEFORE=$(dat_state)
(cd "$PLAY" && exec "$PROGRAM") >"$DESKTOP_WORK/second.log" 2>&1 &
SECOND_PID=$!
wait_until 20 "the second copy's message" sh -c "xdotool search --all --onlyvisible --pid $SECOND_PID --name '^確認\$' | grep -q ." ||
  fail "the second copy shows no message"
screenshot "$OUT/second-copy.png"
BOX=$(xdotool search --all --onlyvisible --pid "$SECOND_PID" --name '^確認$' | head -n 1)
xdotool windowactivate --sync "$BOX"
xdotool key Return
wait_until 10 "the second copy to end" sh -c "! kill -0 $SECOND_PID" || fail "the second copy did not end"
set +e
wait "$SECOND_PID"
SECOND_STATUS=$?
set -e
check test "$SECOND_STATUS" -eq 0
xdotool search --all --pid "$SECOND_PID" --name '^brimet$' >/dev/null 2>&1 && fail "the second copy opened a window"
check test "$(dat_state)" = "$DAT_BEFORE"
kill -0 "$FIRST_PID" || fail "the first copy ended"
# Nobody answers this time: the message closes itself and the copy still ends with status 0.
(cd "$PLAY" && exec "$PROGRAM") >"$DESKTOP_WORK/third.log" 2>&1 &
THIRD_PID=$!
wait_until 25 "the unanswered second copy to end by itself" sh -c "! kill -0 $THIRD_PID" ||
  fail "a second copy nobody answers does not end"
set +e
wait "$THIRD_PID"
THIRD_STATUS=$?
set -e
check test "$THIRD_STATUS" -eq 0
check test "$(dat_state)" = "$DAT_BEFORE"

step "kill -9 during a run: the titles stay the game's; the next start gives both back whole"
begin_run || fail "the run to kill did not start"
kill -KILL "$BRIMET_PID"
wait_brimet_exit 20 || fail "brimet did not end on SIGKILL"
check test "$BRIMET_STATUS" -eq 137
xprop -id "$BOTTOM" _NET_WM_NAME | grep -q 'push any key' || fail "the BottomWindow's title changed with no program"
[ -e "$PLAY/dat/titles.jnl" ] || fail "no journal left by the killed program"
keyboard_free || fail "the keyboard stays grabbed after the program was killed"
start_brimet "$PROGRAM" "$PLAY" || fail "brimet did not start after the kill"
check test "$(both_titles)" = "$TITLES_BEFORE"
[ -e "$PLAY/dat/titles.jnl" ] && fail "the journal stays after the titles came back"
xdotool windowactivate --sync "$BRIMET_WINDOW"
xdotool key Escape
wait_brimet_exit 20 || fail "brimet did not end on Escape"
check test "$BRIMET_STATUS" -eq 0
check test "$(both_titles)" = "$TITLES_BEFORE"

step "a captured window closed in the middle of a run"
start_run || fail "the third run did not start"
kill "$TOP_PID"
wait_until 10 "the top terminal to close" sh -c "! xwininfo -id $TOP"
xdotool key space  # on to the countdown and the words, written to a window that is gone
wait_until 10 "the words" sh -c "xprop -id $BOTTOM _NET_WM_NAME | grep -q 'Hit:'" || fail "the run stopped with its window"
kill -0 "$BRIMET_PID" || fail "brimet ended when a captured window closed"
xdotool key Escape
wait_brimet_exit 20 || fail "brimet did not end on Escape"
check test "$BRIMET_STATUS" -eq 0
check test "$(title_properties "$BOTTOM")" = "$BOTTOM_BEFORE"

log "all end-to-end checks passed"
