#!/usr/bin/env bash
# Builds the game for the browser into build-web/site, one folder that any static web server can
# serve (e.g. python3 -m http.server -d build-web/site), and prints the bundle's size gzipped.
# Needs the native build's data files: builds those first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
jobs=$(nproc 2>/dev/null || echo 2)
export LANG=C.UTF-8 LC_ALL=C.UTF-8

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target krenot_data krenot-replay krenot-cp866-glyphs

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
cp build-web/web/krenot.js build-web/web/krenot.wasm "$out/"

total=0
for f in "$out"/*; do
  total=$((total + $(gzip -9c "$f" | wc -c)))
done
echo "build-web/site: $(du -sk "$out" | cut -f1) KB, $((total / 1024)) KB gzipped"
