#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
#   scripts/deps.sh        the game, its tests and benchmarks (chromium for the debrief page)
#   scripts/deps.sh web    also the browser build and its test: emscripten, node and npm,
#                          the font and the tool that cuts it down, and playwright-core from npm
#                          in build-web/node_modules (never a global install)
set -euo pipefail
cd "$(dirname "$0")/.."
# CLI11 reads the programs' command lines; chromium also loads the debrief page headless in its
# test; clang builds the fuzz targets.
packages=(cmake ninja-build g++ libncursesw5-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  tmux clang-format locales chromium clang libclang-rt-14-dev)
web=false
[ "${1:-}" = web ] && web=true
if $web; then
  packages+=(emscripten fonts-dejavu-core python3-fonttools python3-brotli)
  # A machine may bring its own node with npm inside; Debian's packages are only the fallback.
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
if $web; then
  wanted=$(cat tests/web/playwright-version)
  have=$(node -p 'require("./build-web/node_modules/playwright-core/package.json").version' 2>/dev/null || true)
  if [ "$have" != "$wanted" ]; then
    mkdir -p build-web
    # The browser is Debian's chromium: playwright-core alone downloads none.
    npm install --prefix build-web --no-save --no-audit --no-fund --loglevel=error \
      "playwright-core@$wanted"
  fi
fi
