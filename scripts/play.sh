#!/usr/bin/env bash
# Sets up, builds and runs brimet: the play folder play/ (the default words in play/word, the
# players and records in play/dat), then the game on your X11 display. Without a display it
# plays a demonstration instead: a robot typist on a virtual desktop, screenshots in play/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  scripts/deps.sh build x11 x11-test
else
  scripts/deps.sh build x11
fi
cmake --preset linux >/dev/null
cmake --build --preset linux

# The play folder: the game reads "word" and "dat" from its working directory.
mkdir -p play/word play/dat
if [ -d build/linux/word ] && compgen -G "build/linux/word/*" >/dev/null; then
  words=build/linux/word
else
  words=words/default
fi
cp -f "$words"/* play/word/

if [ ! -x build/linux/brimet ]; then
  echo "build/linux/brimet was not built: GTK 3 or libXtst is missing (scripts/deps.sh x11)." >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # Under Wayland without X11 the program itself says what it needs.
  cd play
  exec ../build/linux/brimet
fi

echo "There is no display here: a robot typist plays one run on a virtual desktop instead."
exec tests/e2e/x11/demo.sh build/linux/brimet "$words" play/demo
