#!/usr/bin/env bash
# The browser version beside the desktop program, in the same minutes on
# this machine: the desktop's title loop on the software renderer in a real
# window under its own Xvfb (bench/title_loop_bench, start-up included), then
# the page in headless Chromium (bench/web_bench.py), then the download's
# size. Needs build-web/www (tools/web/build_web.sh) and a desktop build with
# the benchmarks (default build/; or the folder given).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
bin="$build/bin"
[ -x "$bin/title_loop_bench" ] || { echo "no $bin/title_loop_bench: build the desktop version first" >&2; exit 1; }
n=99
while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 50); do xdpyinfo -display :$n >/dev/null 2>&1 && break; sleep 0.1; done

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== desktop, software renderer (DirectX 7), real window on Xvfb"
for how in --as-chosen --every-frame; do
  DISPLAY=:$n SDL_AUDIODRIVER=dummy "$bin/title_loop_bench" --backend 2 --frames 600 $how |
    grep -E '^start-up|^self-test|^\| (title|loop)'
done
echo "== browser, headless Chromium $(chromium --version 2>/dev/null | awk '{print $2}')"
/usr/bin/python3 "$here/web_bench.py" 600
