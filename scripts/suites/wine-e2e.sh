#!/usr/bin/env bash
# The Windows build under Wine: cross-compiles the windows preset, checks that brimet.exe imports
# the keyboard hook from hook.dll by name, packs the zip for Windows users, then on a private X
# server runs backend_checks.exe and plays the journey of tests/e2e/wine/journey.py from the zip.
# Installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/deps.sh build wine x11-test

echo "-- windows: configure, build, pack"
cmake --preset windows >/dev/null
cmake --build --preset windows
scripts/package-windows.sh >/dev/null

echo "-- brimet.exe imports SetHandle, SetHook and ResetHook from hook.dll"
imports=$(x86_64-w64-mingw32-objdump -p build/windows/brimet.exe |
  awk '/DLL Name:/ { dll = $3 } dll == "hook.dll" && NF == 3 && $2 ~ /^[0-9]+$/ { print $3 }' | sort | tr '\n' ' ')
if [ "$imports" != "ResetHook SetHandle SetHook " ]; then
  echo "brimet.exe imports from hook.dll: '${imports}', expected 'ResetHook SetHandle SetHook'" >&2
  exit 1
fi
exports=$(x86_64-w64-mingw32-objdump -p build/windows/hook.dll |
  awk '/\[Ordinal\/Name Pointer\] Table/ { table = 1; next } table && NF == 0 { table = 0 } table { print $NF }' |
  sort | tr '\n' ' ')
if [ "$exports" != "ResetHook SetHandle SetHook " ]; then
  echo "hook.dll exports '${exports}', expected 'ResetHook SetHandle SetHook'" >&2
  exit 1
fi

echo "-- the journey under Wine"
if ! python3 tests/e2e/wine/journey.py build/windows build/e2e/wine; then
  echo "The Wine journey failed: its log and screenshots are in build/e2e/wine/" >&2
  exit 1
fi
