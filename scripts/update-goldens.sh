#!/usr/bin/env bash
# Rewrites the golden screens that differ from the current build after an intended change of a
# layout. A screen's colours are a colour layer (tools/image_builder/colour_layer.h) that keeps
# its keys, so the diff shows only the cells whose colour changed; review it before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset dev
KRENOT_UPDATE_GOLDEN=1 ctest --preset dev
git status --short tests/golden
