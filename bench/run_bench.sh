#!/bin/sh
# Runs every benchmark in real windows under a private Xvfb and prints their
# tables. Usage: bench/run_bench.sh [build dir] [runs]
# The build dir defaults to build-bench beside this folder (configure it with
# -DCMAKE_BUILD_TYPE=Release); runs is how many searches each sprite path gets
# (and how many timings each game frame path and self-test path gets).
# BENCHES picks some: any of sprites text title game engine clip hover (default all).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build-bench}
runs=${2:-3}
benches=${BENCHES:-sprites text title game engine clip hover}
want() { case " $benches " in *" $1 "*) return 0 ;; esac; return 1; }
bin=$(cd "$build/bin" && pwd)
for b in sprite_bench text_bench title_loop_bench game_frame_bench engine_test_bench clip_capture_bench \
    hover_sweep_bench; do
  [ -x "$bin/$b" ] || echo "missing $bin/$b: build it first" >&2
done

# Display :99, or the next one no other X server holds.
n=99
while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
display=:$n
Xvfb $display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 50); do
  xdpyinfo -display $display >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY=$display
# No sound card is needed to measure drawing.
export SDL_AUDIODRIVER=dummy

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
command -v glxinfo >/dev/null && echo "== OpenGL: $(glxinfo -B | sed -n "s/.*OpenGL renderer string: //p")"
echo
if want sprites; then
  echo "== sprites"
  "$bin/sprite_bench" --runs "$runs"
  echo
fi
if want text; then
  echo "== text"
  "$bin/text_bench" --runs "$runs"
  echo
fi
if want title; then
  echo "== title loop"
  for backend in 0 1 2; do
    "$bin/title_loop_bench" --backend $backend --xvfb-pid $xvfb
    echo
  done
fi
if want engine; then
  echo "== engine self-test against plain SDL sprites and SDL's testsprite2 (same search)"
  "$bin/engine_test_bench" --runs "$runs" --testsprite2 "$here/testsprite2_capacity.sh"
  echo
fi
if want game; then
  echo "== game frame"
  "$bin/game_frame_bench" --runs "$runs"
  echo
fi
if want clip; then
  echo "== clip capture (F10): the same play frames with the capture off and on"
  "$bin/clip_capture_bench" --runs "$runs"
  "$bin/clip_capture_bench" --runs "$runs" --width 800 --height 600
  echo
fi
if want hover; then
  echo "== the Hiscore page: the pointer sweeping the graph over 50 records of four-hour games"
  "$bin/hover_sweep_bench" --runs "$runs"
  echo
fi
echo "== load at the end: $(cut -d" " -f1-3 /proc/loadavg)"
