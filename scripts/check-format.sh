#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted as .clang-format says; names those that are
# not. With --fix it formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(--dry-run --Werror)
if [ "${1:-}" = "--fix" ]; then mode=(-i); fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format "${mode[@]}" "${files[@]}"; then
  echo "check-format: the files above are not formatted as .clang-format says; scripts/check-format.sh --fix formats them" >&2
  exit 1
fi
