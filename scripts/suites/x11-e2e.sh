#!/usr/bin/env bash
# The real program on a virtual X desktop, played as a person plays it (tests/e2e/x11/e2e.sh).
# Installs what it needs, builds build/linux/brimet when it is missing, and leaves screenshots
# (and on failure the program's log and a screenshot) under build/e2e/.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/deps.sh build x11 x11-test
cmake --preset linux >/dev/null
cmake --build --preset linux --target brimet brimet-x11-title

words=build/linux/word
compgen -G "$words/*" >/dev/null || words=words/default
rm -rf build/e2e
timeout 300 tests/e2e/x11/e2e.sh build/linux/brimet "$words" build/e2e
