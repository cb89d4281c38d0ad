#!/usr/bin/env bash
# brimet as people install it (tests/e2e/install/install.sh): the Debian package made with the
# package preset and checked, then the game installed from build/linux with `cmake --install`
# into a temporary prefix and played from an empty home on a virtual desktop, at GDK_SCALE 1
# and 2. Screenshots, and on failure the program's log, under build/e2e-install/.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/deps.sh build x11 x11-test package package-test
cmake --preset package >/dev/null
cmake --build --preset package
cpack --preset package >/dev/null
cmake --preset linux >/dev/null
cmake --build --preset linux --target brimet wordpack word_pack desktop_files

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
rm -rf build/e2e-install
timeout 600 tests/e2e/install/install.sh "build/package/package/brimet_${version}_amd64.deb" build/linux build/e2e-install
