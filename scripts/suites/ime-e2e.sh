#!/usr/bin/env bash
# A Japanese player name typed through ibus with Mozc in the Add Player dialog of the real
# program on a virtual desktop (tests/e2e/ime/ime.sh). Mozc refuses to run as root, so the input
# method and the game run as the user nobody, which only root can arrange here: elsewhere the
# suite says so and ends. On failure the log and a screenshot are under build/e2e-ime/.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" -ne 0 ]; then
  echo "ime-e2e: skipped: the input method runs as the user nobody, which needs root"
  exit 0
fi
scripts/deps.sh build x11 x11-test ime
cmake --preset linux >/dev/null
cmake --build --preset linux --target brimet word_pack

rm -rf build/e2e-ime
timeout 120 tests/e2e/ime/ime.sh build/linux/brimet build/linux/word build/e2e-ime
