#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs their tests: each target over its seed
# corpus, then fuzzing for SECONDS (20 unless given; a longer hunt: fuzz/run.sh 300).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKRENOT_WERROR=ON -DKRENOT_FUZZ=ON -DKRENOT_TESTS=OFF -DKRENOT_BENCH=OFF -DKRENOT_CURSES=OFF \
  -DKRENOT_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build build-fuzz -j "$jobs" --target krenot-fuzzers
ctest --test-dir build-fuzz -j "$jobs" --output-on-failure
