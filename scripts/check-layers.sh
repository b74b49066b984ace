#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own. From the bottom:
# world; encoding (the cell encoding and key codes); platform and console (the console may use
# the platform, not the other way round); the game (frame, dispatch, reference, analysis, report,
# which may use each other); the program, the tools and the benchmarks. Tests may use anything.
set -euo pipefail
cd "$(dirname "$0")/.."

game="frame dispatch reference analysis report"
allowed_for() {
  case "$1" in
    world) echo "world" ;;
    encoding) echo "encoding" ;;
    platform) echo "platform encoding" ;;
    console) echo "console platform encoding world" ;;
    frame | dispatch | reference | analysis | report) echo "$game console platform encoding world" ;;
    program | tools | bench) echo "program tools $game console platform encoding world" ;;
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
done < <(git ls-files '*.cpp' '*.h')
exit $status
