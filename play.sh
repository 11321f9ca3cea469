#!/usr/bin/env bash
# Set up, build every week's game and start one: week 264 (Pogwin), or the
# week given (./play.sh 265). With --web: build the browser version and
# serve it on http://127.0.0.1:8000/ instead.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  tools/web/build_web.sh
  exec tools/web/serve.sh 8000
fi
week="${1:-264}"
program="week$week"
[ "$week" = 264 ] && program=pogwin
[ -d "games/$week" ] || { echo "play: no game for week $week in games/" >&2; exit 2; }
./setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
exec "build/bin/$program"
