#!/usr/bin/env bash
# Serves build-web/www/ on 127.0.0.1 (port 8000, or the one given) and says
# where. Only this machine can reach it.
set -euo pipefail
cd "$(dirname "$0")/../.."
port="${1:-8000}"
[ -f build-web/www/index.html ] || { echo "serve: build-web/www/ is not built (tools/web/build_web.sh)" >&2; exit 1; }
echo "The game is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/www
