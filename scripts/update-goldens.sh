#!/usr/bin/env bash
# Rewrites the golden files that differ from the current build after an intended change: the
# screens of a layout, or the five-day traces of tests/golden/trace after a change of the draws
# or of their script. A screen's colours are a colour layer (tools/image_builder/colour_layer.h)
# that keeps its keys, so the diff shows only the cells whose colour changed. Review the diff
# before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset dev
KRENOT_UPDATE_GOLDEN=1 ctest --preset dev
git status --short tests/golden
