#!/usr/bin/env bash
# Rewrites the golden screens from the current build after an intended change of a layout.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset dev
KRENOT_UPDATE_GOLDEN=1 ctest --preset dev
git status --short tests/golden
