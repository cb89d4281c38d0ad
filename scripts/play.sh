#!/usr/bin/env bash
# Sets up, builds and runs brimet. Until the desktop programs exist, it shows what runs so far:
# the word files of the game, checked and drawn from as a run draws them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake --preset linux >/dev/null
cmake --build --preset linux

# The play folder: the game reads "word" and "dat" from its working directory.
mkdir -p play/word play/dat
if [ -d build/linux/word ] && compgen -G "build/linux/word/*" >/dev/null; then
  cp -f build/linux/word/* play/word/
elif [ -d words/default ]; then
  cp -f words/default/* play/word/
fi

if [ -x build/linux/brimet ]; then
  cd play
  exec ../build/linux/brimet
fi

# Shows code-page-932 text given as hex in UTF-8.
decode() { printf '%b' "$(printf '%s' "$1" | sed 's/../\\x&/g')" | iconv -f CP932 -t UTF-8 2>/dev/null || printf '%s' "$1"; }

echo
echo "The game itself (build/linux/brimet) is not built yet: its desktop backends come later."
echo "What runs so far is the word data path, through the tool build/linux/wordpack:"
echo
if ! compgen -G "play/word/*" >/dev/null; then
  echo "There are no word files in play/word yet. Put word files there (code page 932: a display"
  echo "line, then its key line in capitals), then run:  build/linux/wordpack check play/word"
  exit 0
fi
echo "\$ build/linux/wordpack check play/word"
if build/linux/wordpack check play/word; then echo "(nothing to report: every word plays as written)"; fi
echo
echo "Five words as a run would draw them (seeded from the clock):"
build/linux/wordpack draw play/word --seed "$(date +%s)" --count 5 | while IFS= read -r line; do
  display=$(printf '%s' "$line" | sed -n 's/.*"display": "\([0-9a-f]*\)".*/\1/p')
  keys=$(printf '%s' "$line" | sed -n 's/.*"keys": "\([0-9a-f]*\)".*/\1/p')
  printf '  %s  ->  type %s\n' "$(decode "$display")" "$(decode "$keys")"
done
echo
echo "More: build/linux/wordpack --help"
