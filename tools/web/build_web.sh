#!/usr/bin/env bash
# Builds the browser version: one page per week in build-web/www/<week>/
# (index.html, pogwin.js, pogwin.wasm and pogwin.data: the program and its
# Files/), week 264's also in build-web/www/ itself. Installs what it
# needs from Debian (emscripten, chromium, the source packages' entry), builds
# the libraries once into a cache outside the checkout (build_libs.sh), the
# asset tools natively (build-web/host/), then the program with emscripten.
# POGWIN_WEB_WEEKS="265" builds only those weeks' pages (while working on
# one; the browser test wants them all): every week by default.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
jobs="${POGWIN_WEB_JOBS:-$(nproc)}"

sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
./setup.sh
# Debian's source packages of the libraries come from the main archive's
# bookworm suite (the security archive does not serve every one of them).
src_list=/etc/apt/sources.list.d/pogwin-web-src.sources
if [ ! -f "$src_list" ]; then
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | $sudo tee "$src_list" >/dev/null
  $sudo apt-get update -qq
fi
web_packages=(emscripten chromium dpkg-dev python3-websocket)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten runs on Debian's python: a python3 found first on the
# PATH (a version manager's shim, say) can cost half a second of each of the
# build's two hundred compiler calls.
export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
# emscripten's JS optimiser needs Debian's node modules; emcmake's own
# emulator flag makes node 20 exit.
export NODE_PATH=/usr/share/nodejs
emulator="/usr/bin/node;--no-experimental-fetch"
# build_libs.sh says what it does on stderr (a failure with its log's path)
# and prints only the prefix.
prefix="$(tools/web/build_libs.sh)" || { echo "build_web: the libraries did not build (see above)" >&2; exit 1; }
[ -f "$prefix/lib/libSDL2.a" ] || { echo "build_web: build_libs.sh named no built prefix: '$prefix'" >&2; exit 1; }

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The asset tools run on this machine: a native build's (POGWIN_HOST_TOOLS,
# its tools/ folder, as ./test.sh passes) or built here.
host_tools="${POGWIN_HOST_TOOLS:-}"
if [ -z "$host_tools" ] || [ ! -x "$host_tools/pixelart" ]; then
  cmake -S . -B build-web/host -DCMAKE_BUILD_TYPE=Release -DPOGWIN_TESTS=OFF -DPOGWIN_BENCH=OFF \
    "${launcher[@]}" >/dev/null
  cmake --build build-web/host -j"$jobs" --target asset_tools
  host_tools="$root/build-web/host/tools"
fi

# Ninja for a new build folder, as ./test.sh does; an existing one keeps its generator.
generator=()
[ -f build-web/CMakeCache.txt ] || ! command -v ninja >/dev/null || generator=(-GNinja)
emcmake cmake -S . -B build-web "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DPOGWIN_TESTS=OFF -DPOGWIN_BENCH=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
  -DPOGWIN_WEB_PREFIX="$prefix" -DPOGWIN_HOST_TOOLS="$host_tools" "${launcher[@]}" >/dev/null
targets=()
for week in ${POGWIN_WEB_WEEKS:-}; do
  case "$week" in
    *[!0-9]*) echo "build_web: POGWIN_WEB_WEEKS names weeks by number: '$week'" >&2; exit 2 ;;
  esac
  targets+=(--target "week$week")
done
cmake --build build-web -j"$jobs" "${targets[@]}"
echo "build_web: the browser version is in build-web/www/ (week 264), one page per week in build-web/www/<week>/"
