#!/usr/bin/env bash
# Sets up, builds and runs brimet: the play folder play/ (the default words in play/word, the
# players and records in play/dat), then the game on your X11 display. Without a display it
# plays a demonstration instead: a robot typist on a virtual desktop, screenshots in play/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  scripts/deps.sh game x11 x11-test
else
  scripts/deps.sh game x11
fi
# Only what the game needs: the program and its words, without the tests and benchmarks (the
# build that makes the Debian package).
cmake --preset package >/dev/null
cmake --build --preset package --target brimet word_pack

# The play folder: started in a folder that holds "word", the game plays there.
mkdir -p play/word play/dat
words=build/package/word
cp -f "$words"/* play/word/

if [ ! -x build/package/brimet ]; then
  echo "build/package/brimet was not built: GTK 3 or libXtst is missing (scripts/deps.sh x11)." >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # Under Wayland without X11 the program itself says what it needs.
  cd play
  exec ../build/package/brimet
fi

echo "There is no display here: a robot typist plays one run on a virtual desktop instead."
exec tests/e2e/x11/demo.sh build/package/brimet "$words" play/demo
