#!/usr/bin/env bash
# Installs the Debian packages that a group of brimet's commands needs, when any is missing.
# Usage: scripts/deps.sh GROUP...   (groups: game, build, fuzz, x11, x11-test, wine,
#                                    package, package-test, ime, format)
set -euo pipefail

packages_for() {
  case "$1" in
    game) echo "cmake ninja-build g++ pkg-config" ;;
    build) echo "cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev" ;;
    fuzz) echo "clang libclang-rt-14-dev" ;;
    x11) echo "libgtk-3-dev libx11-dev libxtst-dev libxi-dev" ;;
    x11-test) echo "xvfb openbox xdotool x11-utils xterm imagemagick fonts-ipafont-gothic" ;;
    wine) echo "g++-mingw-w64-x86-64-win32 wine64 fonts-wine zip python3" ;;
    package) echo "dpkg-dev file" ;;
    package-test) echo "lintian desktop-file-utils appstream man-db" ;;
    ime) echo "ibus ibus-mozc ibus-gtk3 libglib2.0-bin util-linux" ;;
    format) echo "clang-format git" ;;
    *) echo "deps.sh: unknown group '$1'" >&2; exit 2 ;;
  esac
}

missing=()
for group in "$@"; do
  for pkg in $(packages_for "$group"); do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
