#!/usr/bin/env bash
# Builds the game and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc 2>/dev/null || echo 2)" --target krenot
exec ./build/krenot
