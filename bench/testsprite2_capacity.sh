#!/bin/sh
# SDL's own sprite test (testsprite2, Debian package libsdl2-tests): the
# largest count of its 32 x 32 sprites, a multiple of 500, that keeps 58 fps
# on a renderer, found by bisection. testsprite2 cannot rotate its sprites.
# Usage: bench/testsprite2_capacity.sh RENDERER   (DISPLAY must be set)
set -eu
renderer=$1
dir=/usr/libexec/installed-tests/SDL2
[ -x $dir/testsprite2 ] || { echo "testsprite2 missing: apt-get install libsdl2-tests" >&2; exit 1; }
fps_at() {
  # 60 frames; the last line is the rate over the whole run.
  (cd $dir && SDL_RENDER_BATCHING=1 SDL_AUDIODRIVER=dummy ./testsprite2 --renderer "$renderer" \
    --geometry 800x600 --iterations 60 "$1" 2>&1) | sed -n 's/.*INFO: \([0-9.]*\) frames per second.*/\1/p' | tail -1
}
lo=0
hi=24
while [ $((hi - lo)) -gt 1 ]; do
  mid=$(((lo + hi) / 2))
  fps=$(fps_at $((mid * 500)))
  if awk "BEGIN { exit !($fps >= 58) }"; then lo=$mid; else hi=$mid; fi
done
echo "$renderer $((lo * 500)) $(fps_at $((lo * 500)))"
