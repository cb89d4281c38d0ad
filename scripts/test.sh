#!/usr/bin/env bash
# Sets up, builds and runs every test of brimet: the unit and scenario tests natively and under
# AddressSanitizer/UndefinedBehaviorSanitizer, then the fuzz targets for a bounded time, then the
# end-to-end suites; first of all, that the code is formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS="${BRIMET_FUZZ_SECONDS:-30}"

scripts/deps.sh build fuzz x11 format

echo "== format: every C++ file as .clang-format says"
scripts/check-format.sh

for preset in linux asan; do
  echo "== $preset: configure, build, test"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== fuzz: each target for ${FUZZ_SECONDS}s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  # Absolute paths: a fuzz target may change its working directory.
  corpus="$PWD/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  log="build/fuzz/$name.log"
  echo "-- $name"
  if ! "$fuzzer" "$corpus" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 \
      -artifact_prefix="$PWD/build/fuzz/$name-" >"$log" 2>&1; then
    cat "$log"
    echo "$name found a fault; the input that shows it is build/fuzz/$name-crash-* (or leak-*, timeout-*)" >&2
    exit 1
  fi
  tail -n 4 "$log"
done

# The real programs on a real X server (and under Wine): each suite installs what it needs.
for suite in scripts/suites/*.sh; do
  [ -f "$suite" ] || continue
  echo "== $(basename "$suite" .sh)"
  bash "$suite"
done

echo "All tests passed."
