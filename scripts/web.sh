#!/usr/bin/env bash
# Builds the game for the browser into build-web/site, one folder that any static web server can
# serve (e.g. python3 -m http.server -d build-web/site), and prints the bundle's size gzipped.
# The site's exercises are exercises/*.toml, as many as there are. Needs the native build's data
# files: builds those first. build-web/site-test is the same site for the page test, with the
# test's own exercises (tests/web/exercises) besides.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
jobs=$(nproc 2>/dev/null || echo 2)
export LANG=C.UTF-8 LC_ALL=C.UTF-8

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target krenot_data krenot-replay krenot-cp866-glyphs \
  krenot-site-exercises

# The web preset embeds the data files of build/data: the image builder is a native program.
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

out=build-web/site
mkdir -p "$out" build-web/font

# The font: DejaVu Sans Mono from Debian's fonts-dejavu-core, cut down to the console's code page
# (the glyph list comes from the game's own table) and the few signs of the page's own texts.
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
build/krenot-cp866-glyphs >build-web/font/glyphs.txt
printf 'U+2026\nU+2014\nU+2212\nU+00D7\n' >>build-web/font/glyphs.txt
/usr/bin/python3 -m fontTools.subset "$font" --unicodes-file=build-web/font/glyphs.txt \
  --flavor=woff2 --layout-features='' --no-hinting --desubroutinize --drop-tables+=FFTM \
  --output-file="$out/DejaVuSansMono-cp866.woff2"
/usr/bin/python3 - "$out/DejaVuSansMono-cp866.woff2" build-web/font/glyphs.txt <<'PY'
import sys
from fontTools.ttLib import TTFont
cmap = TTFont(sys.argv[1]).getBestCmap()
missing = [l.strip() for l in open(sys.argv[2]) if int(l.strip()[2:], 16) not in cmap]
if missing:
    sys.exit("the font lacks " + " ".join(missing))
PY
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/LICENSE-DejaVu.txt"

cp web/*.html web/*.css web/*.js "$out/"
cp build-web/web/site/krenot.js build-web/web/site/krenot.wasm "$out/"
# The index of the exercises for the page; a file the game would refuse stops the build here.
shopt -s nullglob
site_exercises=(exercises/*.toml)
build/krenot-site-exercises "${site_exercises[@]}" >"$out/exercises.json"

test_site=build-web/site-test
rm -rf "$test_site"
cp -R "$out" "$test_site"
cp build-web/web/test/krenot.js build-web/web/test/krenot.wasm "$test_site/"
build/krenot-site-exercises "${site_exercises[@]}" tests/web/exercises/*.toml \
  >"$test_site/exercises.json"

total=0
for f in "$out"/*; do
  total=$((total + $(gzip -9c "$f" | wc -c)))
done
echo "build-web/site: $(du -sk "$out" | cut -f1) KB, $((total / 1024)) KB gzipped"
