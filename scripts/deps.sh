#!/usr/bin/env bash
# Installs through apt-get the packages a command needs, when any is missing (Debian 12 or later,
# Ubuntu 24.04 or later; elsewhere it says so and leaves the installing to the user):
#   scripts/deps.sh play   playing: the compiler, CMake, Ninja, ncursesw, CLI11 (the programs'
#                          command lines), toml++ (the exercise files) and zlib (the debrief
#                          page's session player)
#   scripts/deps.sh test   also the test toolchain (the default): GoogleTest, Google Benchmark,
#                          tmux, clang-format, clang with its libFuzzer runtime, chromium, which
#                          loads the debrief page headless in its test, the font with the
#                          tool that cuts it down (the browser build's and the player's), and
#                          the class server's libraries (cpp-httplib, SQLite, libpq,
#                          nlohmann-json) with the PostgreSQL server its tests start
#   scripts/deps.sh web    also the browser build and its test: emscripten, node and npm, and
#                          playwright-core from npm in build-web/node_modules (never a global
#                          install)
# A need that releases name differently lists its names, the first the release offers is taken.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-test}
case "$mode" in
  play | test | web) ;;
  *)
    echo "usage: scripts/deps.sh [play|test|web]" >&2
    exit 2
    ;;
esac

# Whole answers, then matched: grep -q in a pipe would end the pipe early (pipefail).
installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}
offered() {
  [[ "$(apt-cache policy "$1" 2>/dev/null)" =~ Candidate:\ [^\(] ]]
}

# Each need is one package, or "a|b" for names of the same thing in different releases.
needs=(g++ cmake ninja-build "libncurses-dev|libncursesw5-dev" libcli11-dev libtomlplusplus-dev
  zlib1g-dev)
if [ "$mode" != play ]; then
  needs+=(libgtest-dev libgmock-dev libbenchmark-dev tmux clang-format clang
    "chromium|chromium-browser" fonts-dejavu-core python3-fonttools python3-brotli
    pkg-config libcpp-httplib-dev libsqlite3-dev libpq-dev nlohmann-json3-dev libssl-dev postgresql)
fi
if [ "$mode" = web ]; then
  needs+=(emscripten)
  # A machine may bring its own node with npm inside; Debian's packages are only the fallback.
  command -v node >/dev/null 2>&1 || needs+=(nodejs)
  command -v npm >/dev/null 2>&1 || needs+=(npm)
fi

# clang's libFuzzer runtime is a package of its own since clang 14 (libclang-rt-N-dev), inside
# libclang-common-N-dev before; N is the release's clang, known once clang is.
clang_version() {
  if command -v clang >/dev/null 2>&1; then
    clang -dumpversion | cut -d. -f1
  else
    local versions
    versions=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p')
    echo "${versions%%$'\n'*}"
  fi
}
fuzzer_runtime_missing() {
  [ "$mode" != play ] || return 1
  local version
  version=$(clang_version)
  [ -n "$version" ] || return 0
  ! compgen -G "/usr/lib/llvm-$version/lib/clang/*/lib/*/libclang_rt.fuzzer*.a" >/dev/null
}

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  echo "scripts/deps.sh: no apt-get here: install by hand what README.md lists for '$mode'" >&2
  exit 0
fi

missing=()
for need in "${needs[@]}"; do
  IFS='|' read -r -a names <<<"$need"
  have=false
  for name in "${names[@]}"; do
    if installed "$name"; then have=true; fi
  done
  $have || missing+=("$need")
done
if [ ${#missing[@]} -gt 0 ] || fuzzer_runtime_missing; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  packages=()
  for need in "${missing[@]}"; do
    IFS='|' read -r -a names <<<"$need"
    chosen=${names[0]}
    for name in "${names[@]}"; do
      if offered "$name"; then
        chosen=$name
        break
      fi
    done
    packages+=("$chosen")
  done
  version=$(clang_version)
  if [ -n "$version" ] && fuzzer_runtime_missing; then
    runtime=libclang-rt-$version-dev
    offered "$runtime" || runtime=libclang-common-$version-dev
    packages+=("$runtime")
  fi
  echo "Installing: ${packages[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${packages[@]}"
fi

if [ "$mode" = web ]; then
  wanted=$(cat tests/web/playwright-version)
  have=$(node -p 'require("./build-web/node_modules/playwright-core/package.json").version' 2>/dev/null || true)
  if [ "$have" != "$wanted" ]; then
    mkdir -p build-web
    # The browser is Debian's chromium: playwright-core alone downloads none.
    npm install --prefix build-web --no-save --no-audit --no-fund --loglevel=error \
      "playwright-core@$wanted"
  fi
fi
