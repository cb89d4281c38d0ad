#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted as .clang-format says; names those that are
# not. With --fix it formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(--dry-run --Werror)
if [ "${1:-}" = "--fix" ]; then mode=(-i); fi

# The files git tracks; where git cannot say (no git, a checkout git refuses to read), every C++
# file outside the build folders.
if ! mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null) || [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find . -path ./build -prune -o -path './play' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if ! clang-format "${mode[@]}" "${files[@]}"; then
  echo "check-format: the files above are not formatted as .clang-format says; scripts/check-format.sh --fix formats them" >&2
  exit 1
fi
