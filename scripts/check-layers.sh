#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own. From the bottom:
# world; encoding (the cell encoding and key codes); platform and console (the console may use
# the platform, not the other way round); exercise (an instructor's exercise file, over the
# world); run (the run state: the trainee's choices, time
# charging, the watcher); the operations (dispatch, reference, analysis, report, which may use
# each other); frame (the top: the game loop and the day cycle); the program, the tools and the
# benchmarks. Tests may use anything.
#   scripts/check-layers.sh [ROOT]   checks the tree at ROOT (by default this checkout)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

below_run="exercise console platform encoding world"
operations="dispatch reference analysis report"
allowed_for() {
  case "$1" in
    world) echo "world" ;;
    encoding) echo "encoding" ;;
    platform) echo "platform encoding" ;;
    console) echo "console platform encoding world" ;;
    exercise) echo "exercise world" ;;
    run) echo "run $below_run" ;;
    dispatch | reference | analysis | report) echo "$operations run $below_run" ;;
    frame) echo "frame $operations run $below_run" ;;
    program | tools | bench) echo "program tools frame $operations run $below_run" ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r file; do
  layer=${file%%/*}
  allowed=$(allowed_for "$layer")
  [ -n "$allowed" ] || continue
  while IFS= read -r included; do
    folder=${included%%/*}
    case " $allowed " in
      *" $folder "*) ;;
      *)
        echo "$file: includes \"$included\" from a layer above $layer/" >&2
        status=1
        ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -path ./build\* -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
exit $status
