#!/usr/bin/env bash
# brimet as people install it. The Debian package: lintian finds no error, it holds every file a
# desktop program needs, its menu entry and metainfo are valid. Then the game installed with
# `cmake --install` into a prefix of its own and started from an empty home folder on a virtual
# desktop, once as it comes and once with GDK_SCALE=2: a player added, both windows captured
# (the menu has the focus again after each confirmation, so Enter starts the run), a run typed
# to the end with the installed words, the record found in the desktop's data folder; as under
# Xwayland, the notice at start until the player answers はい.
# Usage: tests/e2e/install/install.sh DEB BUILD_DIR OUT_DIR
#   DEB: the package; BUILD_DIR: a built tree to `cmake --install`; OUT_DIR: logs, screenshots.
set -euo pipefail

DEB=$(realpath "$1")
BUILD=$(realpath "$2")
OUT=$(mkdir -p "$3" && realpath "$3")
HERE=$(dirname "$(realpath "$0")")
# shellcheck source=tests/e2e/x11/desktop.sh
. "$HERE/../x11/desktop.sh"

WORK=$(mktemp -d "$OUT/run.XXXXXX")
APP_ID=org.brimet.brimet
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")

fail() { fail_suite "$*" "$DESKTOP_WORK/brimet.log"; }
trap end_suite EXIT
trap 'fail "interrupted"' INT TERM

# ---------------------------------------------------------------------------------------------
step "the package: brimet_${VERSION}_amd64.deb, no error from lintian, dependencies from the programs"
check test "$(basename "$DEB")" = "brimet_${VERSION}_amd64.deb"
lintian --fail-on error "$DEB" >"$WORK/lintian.txt" 2>&1 || { cat "$WORK/lintian.txt"; fail "lintian found errors"; }
cat "$WORK/lintian.txt"
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for library in libc6 libgtk-3-0 libx11-6 libxtst6 libstdc++6; do
  case "$DEPENDS" in *"$library"*) ;; *) fail "Depends lacks $library: $DEPENDS" ;; esac
done

step "its files: programs, words, menu entry, icons, metainfo, manual pages, documents"
dpkg-deb -c "$DEB" | awk '{print $NF}' | sed 's|^\./|/|' >"$WORK/files.txt"
expected=(/usr/games/brimet /usr/games/brimet-wordpack /usr/share/applications/$APP_ID.desktop
  /usr/share/metainfo/$APP_ID.metainfo.xml /usr/share/man/man6/brimet.6.gz
  /usr/share/man/man1/brimet-wordpack.1.gz /usr/share/doc/brimet/copyright /usr/share/doc/brimet/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/brimet.png"); done
for word in "$BUILD"/word/*; do expected+=("/usr/share/brimet/word/$(basename "$word")"); done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$WORK/files.txt" || fail "the package lacks $path"
done
ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
for size in 16 22 24 32 48 64 128 256; do
  file "$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/brimet.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size}x${size} icon is no PNG of that size"
done
for word in "$BUILD"/word/*; do
  cmp -s "$word" "$ROOT/usr/share/brimet/word/$(basename "$word")" || fail "the package's $(basename "$word") differs from the build's"
done

step "the menu entry and the metainfo are valid, alone and together with the icons"
desktop-file-validate "$ROOT/usr/share/applications/$APP_ID.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$ROOT" || fail "appstreamcli validate-tree"

# ---------------------------------------------------------------------------------------------
step "cmake --install into a prefix of its own"
PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || { cat "$WORK/install.log"; fail "cmake --install"; }
GAME="$PREFIX/bin/brimet"
for path in bin/brimet bin/brimet-wordpack share/applications/$APP_ID.desktop share/metainfo/$APP_ID.metainfo.xml \
  share/icons/hicolor/48x48/apps/brimet.png share/man/man6/brimet.6.gz share/man/man1/brimet-wordpack.1.gz; do
  check test -e "$PREFIX/$path"
done
compgen -G "$PREFIX/share/brimet/word/*" >/dev/null || fail "no words installed"
"$PREFIX/bin/brimet-wordpack" check "$PREFIX/share/brimet/word" >/dev/null || fail "the installed words do not pass check"

step "--version and --help answer without a display"
check test "$(env -u DISPLAY -u WAYLAND_DISPLAY "$GAME" --version)" = "brimet $VERSION"
env -u DISPLAY -u WAYLAND_DISPLAY "$GAME" --help | grep -q -- "--data-dir DIR" || fail "--help does not name --data-dir"

# ---------------------------------------------------------------------------------------------
# play_installed SCALE: the installed game from an empty home folder with GDK_SCALE=SCALE, one
# whole run; the record in the desktop's data folder.
play_installed() {
  local scale=$1 home="$WORK/home-$1" data="$WORK/data-$1"
  mkdir -p "$home"
  export HOME="$home" XDG_DATA_HOME="$data" GDK_SCALE="$scale" BRIMET_SCALE="$scale"

  step "GDK_SCALE=$scale: the installed game from an empty home; a player added"
  start_brimet "$GAME" "$home" || fail "the installed brimet did not start"
  check test -d "$data/brimet/dat"
  add_player installed || fail "no player added"
  wait_until 10 "the roster file" test -s "$data/brimet/dat/apname.dat" || fail "no roster file in $data/brimet/dat"

  step "GDK_SCALE=$scale: a drop on the empty desktop captures nothing (not the window at half its position)"
  local x y
  read -r x y <<<"$(title_bar_point "$TOP")"
  drag $(screen_point "$BRIMET_WINDOW" 62 104) $((2 * x)) $((2 * y))
  wait_until 10 "the Error box" brimet_window_active Error || fail "a drop on the empty desktop did not say that no window is there"
  xdotool key Return
  wait_until 10 "the Error box to close" brimet_window_gone Error || fail "the Error box stays"

  step "GDK_SCALE=$scale: both windows captured; the menu has the focus again after each confirmation"
  capture 62 104 "$TOP" || fail "the TopWindow was not captured"
  wait_until 10 "the menu to have the focus" brimet_window_active brimet || fail "the menu lost the focus to the TopWindow"
  capture 125 104 "$BOTTOM" || fail "the BottomWindow was not captured"
  wait_until 10 "the menu to have the focus" brimet_window_active brimet || fail "the menu lost the focus to the BottomWindow"

  step "GDK_SCALE=$scale: Enter starts the run; its words are the installed ones; typed to the end"
  xdotool key Return
  start_play "$BOTTOM" || fail "the run did not reach its first word"
  local word
  word=$(title_of "$TOP" | sed -n 's/.*Time: *[0-9.]*   //p')
  [ -n "$word" ] || fail "no word in the TopWindow's title: $(title_of "$TOP")"
  printf '%s' "$word" | iconv -f UTF-8 -t CP932 >"$WORK/word.bin"
  grep -qF -f "$WORK/word.bin" "$PREFIX"/share/brimet/word/* || fail "\"$word\" is not a word of the installed pack"
  robot_typist "$BOTTOM" 180 50 "$OUT/run-scale$scale.png" || fail "the run did not reach 100 hits"
  wait_until 20 "the Finish dialog" brimet_window_active Finish || fail "no Finish dialog"
  screenshot "$OUT/finish-scale$scale.png"
  xdotool key Return
  wait_until 10 "Finish to close" brimet_window_gone Finish || fail "the Finish dialog stays"
  xdotool windowactivate --sync "$BRIMET_WINDOW"
  xdotool key Escape
  wait_brimet_exit 20 || fail "brimet did not end"
  check test "$BRIMET_STATUS" -eq 0

  step "GDK_SCALE=$scale: the record in the desktop's data folder, nothing in the working folder"
  wait_until 10 "the record file" test -s "$data/brimet/dat/0.dat" || fail "no record file in $data/brimet/dat"
  check test "$(stat -c %s "$data/brimet/dat/0.dat")" -eq 372
  local record
  record=$(od -An -t d4 -j 52 -N 4 "$data/brimet/dat/0.dat" | tr -d ' ')
  [ "$record" -gt 0 ] || fail "no record kept: $record"
  check test "$(stat -c %a "$data/brimet")" = 700
  [ -e "$home/dat" ] || [ -e "$home/word" ] && fail "the game wrote into its working folder"
  log "record $((record / 100)).$(printf '%02d' $((record % 100))) s kept in $data/brimet/dat/0.dat"
  unset GDK_SCALE
  BRIMET_SCALE=1
  return 0
}

# xwayland_notice: the installed game as under Xwayland (WAYLAND_DISPLAY beside DISPLAY), in the
# home and data folder of the first run: the notice at each start until はい, remembered in dat.
xwayland_notice() {
  local home="$WORK/home-1" data="$WORK/data-1" answer
  export HOME="$home" XDG_DATA_HOME="$data" WAYLAND_DISPLAY=wayland-brimet-test
  for answer in いいえ はい; do
    step "under Xwayland: the notice at start, answered $answer"
    start_brimet "$GAME" "$home" || fail "brimet did not start under Xwayland"
    wait_until 10 "the notice" brimet_window_active "お知らせ" || fail "no notice under Xwayland"
    if [ "$answer" = いいえ ]; then xdotool key Tab Return; else xdotool key Return; fi
    wait_until 10 "the notice to close" brimet_window_gone "お知らせ" || fail "the notice stays"
    wait_until 10 "the menu to have the focus" brimet_window_active brimet || fail "the menu has no focus after the notice"
    xdotool key Escape
    wait_brimet_exit 20 || fail "brimet did not end"
    if [ "$answer" = いいえ ]; then
      [ -e "$data/brimet/dat/no-xwayland-notice" ] && fail "いいえ turned the notice off"
    else
      check test -f "$data/brimet/dat/no-xwayland-notice"
    fi
  done
  step "under Xwayland, after はい: no notice; Escape on the menu ends the game at once"
  start_brimet "$GAME" "$home" || fail "brimet did not start under Xwayland"
  xdotool windowactivate --sync "$BRIMET_WINDOW"
  xdotool key Escape
  wait_brimet_exit 20 || fail "brimet did not end: a notice in the way?"
  unset WAYLAND_DISPLAY
}

# A screen for the menu at twice its size, the two terminals right of it.
DESKTOP_SCREEN=2560x1600x24
start_desktop "$WORK/desktop" || fail "no virtual desktop"
start_terminal "Top Term" 70x8+900+200 "$WORK/top.keys" || fail "no top terminal"
TOP=$TERMINAL_WINDOW
start_terminal "Bottom Term" 70x8+900+700 "$WORK/bottom.keys" || fail "no bottom terminal"
BOTTOM=$TERMINAL_WINDOW

step "--data-dir naming no folder: said, and status 2"
set +e
"$GAME" --data-dir "$WORK/nowhere" 2>"$WORK/nowhere.txt"
status=$?
set -e
check test "$status" -eq 2
grep -q "nowhere" "$WORK/nowhere.txt" || fail "the missing folder is not named: $(cat "$WORK/nowhere.txt")"

play_installed 1
xwayland_notice
play_installed 2
log "all install checks passed"
