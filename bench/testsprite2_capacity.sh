#!/bin/sh
# SDL's own sprite test (testsprite2, Debian package libsdl2-tests): the
# largest count of its 32 x 32 sprites, a multiple of 500, that keeps 58 fps
# on a renderer, found by bisection. testsprite2 cannot rotate its sprites.
# It draws on the framework's 1280 x 960 canvas in an 800 x 600 window
# (--logical), so its sprites are scaled to the window as the self-test's are.
# testsprite2 runs until it is closed and its own rate lines come at odd
# moments, so it is timed from inside by the present counter (built beside
# the benches as libpresent_counter.so): 1 s of warm-up, then 3 s of presents.
# Usage: bench/testsprite2_capacity.sh RENDERER COUNTER.so   (DISPLAY must be set)
# Prints: RENDERER COUNT FPS-AT-COUNT
set -eu
renderer=$1
counter=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
dir=/usr/libexec/installed-tests/SDL2
[ -x $dir/testsprite2 ] || { echo "testsprite2 missing: apt-get install libsdl2-tests" >&2; exit 1; }
[ -f "$counter" ] || { echo "$counter missing: build the present_counter target" >&2; exit 1; }
fps_at() {
  (cd $dir && SDL_AUDIODRIVER=dummy PRESENT_WARMUP_S=1 PRESENT_MEASURE_S=3 LD_PRELOAD="$counter" \
    timeout 60 ./testsprite2 --renderer "$renderer" --geometry 800x600 --logical 1280x960 "$1" 2>&1 || true) |
    sed -n 's/^presents per second: \([0-9.]*\)$/\1/p' | tail -1
}
holds() { [ -n "$1" ] && awk "BEGIN { exit !($1 >= 58) }"; }
# 500 * lo holds 58 fps; 500 * hi does not, or is past the self-test's 20000.
lo=0
hi=41
while [ $((hi - lo)) -gt 1 ]; do
  mid=$(((lo + hi) / 2))
  if holds "$(fps_at $((mid * 500)))"; then lo=$mid; else hi=$mid; fi
done
echo "$renderer $((lo * 500)) $(fps_at $((lo * 500)))"
