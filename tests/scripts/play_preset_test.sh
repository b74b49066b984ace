#!/usr/bin/env bash
# The play preset configures as if GoogleTest and Google Benchmark were not installed: playing
# needs neither. Configured in a folder of its own, nothing built.
#   tests/scripts/play_preset_test.sh SOURCE_DIR CMAKE
set -euo pipefail
source_dir=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$cmake" -S "$source_dir" --preset play -B "$work/build" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$work/out" 2>&1; then
  echo "the play preset does not configure without GoogleTest and Google Benchmark:" >&2
  cat "$work/out" >&2
  exit 1
fi
cache=$work/build/CMakeCache.txt
for setting in CMAKE_BUILD_TYPE:STRING=Release KRENOT_TESTS:BOOL=OFF KRENOT_BENCH:BOOL=OFF \
  KRENOT_WERROR:BOOL=OFF; do
  grep -qx "$setting" "$cache" || {
    echo "the play preset lacks $setting" >&2
    exit 1
  }
done
echo "the play preset configures without GoogleTest and Google Benchmark"
