#!/usr/bin/env bash
# Set up, build and start the game. With --web: build the browser version
# and serve it on http://127.0.0.1:8000/ instead.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  tools/web/build_web.sh
  exec tools/web/serve.sh 8000
fi
./setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
exec build/bin/pogwin
