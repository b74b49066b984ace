#!/usr/bin/env bash
# The layer check over a copy of the tree: clean it passes; with one include planted upwards it
# fails and names the file that holds it.
#   tests/scripts/check_layers_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in world exercise encoding platform console run frame dispatch reference analysis report \
  program tools bench scripts; do
  cp -r "$source_dir/$folder" "$work/"
done

if ! "$work/scripts/check-layers.sh" "$work" 2>"$work/clean.err"; then
  echo "the clean tree fails the check:" >&2
  cat "$work/clean.err" >&2
  exit 1
fi

# Each planted include must be caught on its own.
plant() {
  local file=$1 include=$2
  local copy="$work/planted"
  rm -rf "$copy"
  mkdir "$copy"
  cp -r "$work"/{world,exercise,encoding,platform,console,run,frame,dispatch,reference,analysis,report,program,tools,bench,scripts} "$copy/"
  printf '#include "%s"\n' "$include" >>"$copy/$file"
  if "$copy/scripts/check-layers.sh" "$copy" 2>"$copy/err"; then
    echo "an include of $include in $file passed the check" >&2
    exit 1
  fi
  if ! grep -q "^$file: includes \"$include\"" "$copy/err"; then
    echo "the check did not name $file:" >&2
    cat "$copy/err" >&2
    exit 1
  fi
}
plant dispatch/mobile_lab.cpp frame/game.h
plant report/daily_report.cpp frame/day_cycle.h
plant run/selections.cpp dispatch/mobile_lab.h
plant console/console.cpp run/selections.h
plant world/world_state.cpp console/console.h
plant exercise/exercise_reader.cpp run/selections.h
echo "layer check: clean tree passes, every planted upward include is named"
