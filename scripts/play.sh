#!/usr/bin/env bash
# Builds the game alone (the play preset, in build-play: no tests, no benchmarks, warnings not
# errors) and starts it in this terminal; any options go on to the game (scripts/play.sh --seed 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc 2>/dev/null || echo 2)" --target krenot
exec ./build-play/krenot "$@"
