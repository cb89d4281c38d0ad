#!/usr/bin/env bash
# A Japanese name typed through a real input method: ibus with Mozc on the virtual desktop, as a
# player types it in the Add Player dialog: romaji, Space to convert, Enter to commit, Enter for
# OK; the roster keeps the name in code page 932.
#
# Mozc refuses to run as root, and ibus-daemon must not be a child of PID 1: the input method and
# the game run as the unprivileged user nobody in a process namespace of their own (everything in
# it ends with it), ibus-daemon started from a shell. Keys go to the input method in order
# (IBUS_ENABLE_SYNC_MODE); each step waits for its condition: the engine set, Mozc listening, the
# dialog's input context focused, the text changed on the screen after each key that changes it.
# Usage: tests/e2e/ime/ime.sh PROGRAM WORDS_DIR OUT_DIR
set -euo pipefail

PROGRAM=$(realpath "$1")
WORDS=$(realpath "$2")
OUT=$(mkdir -p "$3" && realpath "$3")
HERE=$(dirname "$(realpath "$0")")
# shellcheck source=tests/e2e/x11/desktop.sh
. "$HERE/../x11/desktop.sh"

WORK=$(mktemp -d "$OUT/run.XXXXXX")
NOBODY=65534
IME_HOME="$WORK/home"
PLAY="$IME_HOME/play"
NAMESPACE_PID=""   # unshare, which ends the namespace when it is killed
NAMESPACE_INIT=""  # the namespace's first process, as seen from here

fail() { fail_suite "$*" "$WORK/namespace.log"; }

finish() {
  local status=$?
  # unshare ignores SIGTERM while its child runs; killed, it takes the namespace with it.
  if [ -n "$NAMESPACE_PID" ]; then
    kill -KILL "$NAMESPACE_PID" 2>/dev/null || true
    wait "$NAMESPACE_PID" 2>/dev/null || true
  fi
  BRIMET_PID=""  # a number inside the namespace: never to be signalled from here
  end_suite "$status"
}
trap finish EXIT
trap 'fail "interrupted"' INT TERM

# as_nobody CMD...: CMD in the namespace, as the user of the input method, with its settings
# (ibus trusts its daemon's process number only there).
as_nobody() {
  nsenter --target "$NAMESPACE_INIT" --pid --mount -- setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups -- \
    env HOME="$IME_HOME" XDG_CONFIG_HOME="$IME_HOME/.config" DISPLAY="$DISPLAY" "$@"
}

# The input method's state, as its user asks ibus.
engine_is_mozc() { [ "$(as_nobody ibus engine 2>/dev/null)" = mozc-jp ]; }
mozc_listens() { grep -q '@tmp/\.mozc\..*\.session' /proc/net/unix; }
focused_context() {
  local path
  path=$(as_nobody sh -c 'gdbus call --address "$(ibus address)" --dest org.freedesktop.IBus \
    --object-path /org/freedesktop/IBus --method org.freedesktop.DBus.Properties.Get \
    org.freedesktop.IBus CurrentInputContext' 2>/dev/null) || return 1
  case "$path" in *InputContext_*) return 0 ;; *) return 1 ;; esac
}

# The Add Player dialog as the screen shows it, and whether that differs from a former look.
dialog_look() { import -window "$DIALOG" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
dialog_changed_from() { [ "$(dialog_look)" != "$1" ]; }

# ---------------------------------------------------------------------------------------------
step "a home for the input method's user: Japanese input on from the start, no blinking cursor"
mkdir -p "$IME_HOME/.config/mozc" "$IME_HOME/.config/gtk-3.0" "$PLAY/word" "$PLAY/dat"
# Mozc's engine as ibus lists it (the file's default), with Japanese input on at once.
cat >"$IME_HOME/.config/mozc/ibus_config.textproto" <<'CONFIG'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
CONFIG
printf '[Settings]\ngtk-cursor-blink = false\n' >"$IME_HOME/.config/gtk-3.0/settings.ini"
cp "$WORDS"/* "$PLAY/word/"
chown -R $NOBODY:$NOBODY "$IME_HOME"
# The way to the program and the home for that user.
chmod o+x "$WORK"

start_desktop "$WORK/desktop" || fail "no virtual desktop"
cat >"$WORK/inside.sh" <<INSIDE
# PID 1 of the namespace, as nobody: the input method, then the game in its play folder.
export HOME="$IME_HOME" XDG_CONFIG_HOME="$IME_HOME/.config" DISPLAY="$DISPLAY"
export GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus IBUS_ENABLE_SYNC_MODE=1 LANG=C.UTF-8
sh -c 'ibus-daemon --panel=disable --replace; echo "ibus-daemon exited"' &
i=0
while [ "\$(ibus engine 2>/dev/null)" != mozc-jp ]; do
  ibus engine mozc-jp 2>/dev/null || true
  i=\$((i + 1)); [ \$i -lt 600 ] || { echo "the engine mozc-jp was not set"; exit 1; }
  sleep 0.05
done
cd "$PLAY" && "$PROGRAM"
echo "brimet exited with \$?"
INSIDE
chmod o+r "$WORK/inside.sh"

step "ibus with Mozc and the game, as nobody in a process namespace of their own"
unshare --pid --fork --kill-child --mount-proc \
  setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups -- sh "$WORK/inside.sh" >"$WORK/namespace.log" 2>&1 &
NAMESPACE_PID=$!
wait_until 10 "the namespace's first process" sh -c "ps -o pid= --ppid $NAMESPACE_PID | grep -q ." ||
  fail "no process namespace"
NAMESPACE_INIT=$(ps -o pid= --ppid "$NAMESPACE_PID" | tr -d ' ')
wait_until 30 "the engine mozc-jp" engine_is_mozc || fail "ibus did not take the Mozc engine"
wait_until 30 "the brimet window" sh -c "xdotool search --all --onlyvisible --name '^brimet\$' | grep -q ." ||
  fail "brimet did not start"
BRIMET_WINDOW=$(xdotool search --all --onlyvisible --name '^brimet$' | head -n 1)
# The window's process number as the program knows it, inside the namespace: what the desktop
# helpers match windows by. It is never signalled from here.
BRIMET_PID=$(xdotool getwindowpid "$BRIMET_WINDOW")
wait_until 20 "the menu at 300x400" sh -c "xwininfo -id $BRIMET_WINDOW | grep -q 'Width: 300'" || fail "no menu"

step "Add Player opened; the input method ready in its edit field"
xdotool mousemove $(screen_point "$BRIMET_WINDOW" 252 40) click 1
wait_until 10 "Player Select" brimet_window_active "Player Select" || fail "no Player Select"
xdotool key Tab space
wait_until 10 "Add Player" brimet_window_active "Add Player" || fail "no Add Player"
DIALOG=$(xdotool getactivewindow)
wait_until 20 "the dialog's input context focused" focused_context || fail "no focused input context"
wait_until 20 "Mozc to listen" mozc_listens || fail "Mozc is not running"

step "romaji: the kana of the preedit"
empty=$(dialog_look)
xdotool type --delay 60 tarou
wait_until 10 "the preedit" dialog_changed_from "$empty" || fail "nothing shown for tarou"
screenshot "$OUT/ime-preedit.png"
step "Space: the conversion"
preedit=$(dialog_look)
xdotool key space
wait_until 10 "the conversion" dialog_changed_from "$preedit" || fail "Space converted nothing"
screenshot "$OUT/ime-conversion.png"
step "Enter: the commit"
converted=$(dialog_look)
xdotool key Return
wait_until 10 "the commit" dialog_changed_from "$converted" || fail "Enter committed nothing"
screenshot "$OUT/ime-commit.png"
step "Enter again: OK; the name in the roster, in code page 932"
xdotool key Return
wait_until 10 "Add Player to close" brimet_window_gone "Add Player" || fail "Add Player stays open"
xdotool key Tab Tab space Tab Tab Down Return
wait_until 10 "Player Select to close" brimet_window_gone "Player Select" || fail "Player Select stays open"
wait_until 10 "the roster file" test -s "$PLAY/dat/apname.dat" || fail "no roster file"
name=$(dd if="$PLAY/dat/apname.dat" bs=1 skip=30 count=33 2>/dev/null | tr -d '\0' | iconv -f CP932 -t UTF-8)
[ "$name" = "太郎" ] || fail "the roster holds \"$name\", not 太郎"
screenshot "$OUT/ime-menu.png"
log "太郎 typed as tarou, Space, Enter is in the roster as 91 BE 98 59"
