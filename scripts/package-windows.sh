#!/usr/bin/env bash
# Packs the Windows build for Windows users: build/windows/brimet-windows.zip with brimet.exe,
# hook.dll, the default word/ folder, an empty dat/ folder and the read-me in Japanese and English.
# Usage: scripts/package-windows.sh   (after `cmake --build --preset windows`)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
for file in "$build/brimet.exe" "$build/hook.dll"; do
  [ -f "$file" ] || { echo "package-windows.sh: $file is missing; build the windows preset first" >&2; exit 1; }
done

stage="$build/package/brimet"
rm -rf "$build/package" "$build/brimet-windows.zip"
mkdir -p "$stage/word" "$stage/dat"
cp "$build/brimet.exe" "$build/hook.dll" "$stage/"
cp words/default/*.txt "$stage/word/"
# Windows users read the read-me in Notepad: CRLF line ends, UTF-8 with its byte-order mark.
printf '\xEF\xBB\xBF' >"$stage/README.txt"
sed 's/$/\r/' platform/win32/README.txt >>"$stage/README.txt"
(cd "$build/package" && zip -q -X -r ../brimet-windows.zip brimet)
echo "$build/brimet-windows.zip"
