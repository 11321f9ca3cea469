#!/bin/sh
# Resident memory of the real program as "Apply" redoes its display set-up
# again and again: at the title, then after each Apply clicked in the
# settings panel (Tab, then the button), in a real window under Xvfb
# (OpenGL back end, Mesa llvmpipe). Beside it, a bare SDL program that
# closes and reopens its window and renderer as many times
# (bench/sdl_reopen.c): the window system's and driver's own share.
# Usage: bench/apply_growth.sh [PROGRAM] [APPLIES]
#   PROGRAM defaults to build/bin/pogwin beside this folder; its Files/ are
#   copied to a fresh folder, so settings and scores start anew.
#   APPLIES defaults to 12. DISPLAY is used when set, else a private Xvfb.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "${1:-$here/../build/bin/pogwin}")" && pwd)/$(basename "${1:-pogwin}")
applies=${2:-12}
[ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool missing (apt-get install xdotool)" >&2; exit 1; }
work=$(mktemp -d /tmp/pogwin-apply-XXXXXX)
xvfb=
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
if [ -z "${DISPLAY:-}" ]; then
  n=99
  while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  sleep 1
fi
unset SDL_VIDEODRIVER SDL_AUDIODRIVER

mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
load() { cut -d' ' -f1 /proc/loadavg; }
log="$work/game/Files/Debug.txt"
count() { tr -d '\r' 2>/dev/null < "$log" | grep -cx "$1" || true; }
# Waits until the log has grown to n lines of the kind, then until it has
# not changed for 3 s (the set-up and its self-test are over).
settle() {
  for _ in $(seq 600); do [ "$(count "$1")" -ge "$2" ] && break; sleep 0.1; done
  before=
  while :; do
    now=$(wc -c < "$log")
    [ "$now" = "$before" ] && break
    before=$now
    sleep 3
  done
}

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
mkdir -p "$work/game"
cp "$program" "$work/game/"
cp -r "$(dirname "$program")/Files" "$work/game/"
rm -f "$work/game/Files/Setup.ini" "$work/game/Files/"*/nuscores.dat "$work/game/Files/"*.png "$log"
(cd / && exec "$work/game/$(basename "$program")") >/dev/null 2>&1 &
pid=$!
settle "Finished Loading" 1
sleep 2
title=$(mb $pid)
echo "at the title: $title MB (load $(load))"
for i in $(seq "$applies"); do
  xdotool key Tab
  sleep 1   # the panel slides down
  window=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n 1)
  # "Apply" at (20, 260) to (56, 290) of the 1280 x 960 canvas, 0.625 times as
  # large in the 800 x 600 window.
  # The pointer comes to rest first: a click is tested against where the
  # pointer was at the frame before.
  xdotool mousemove --window "$window" 24 178
  sleep 0.5
  xdotool click 1
  settle "Applying Graphical Settings" $((i + 1))
  sleep 2
  now=$(mb $pid)
  echo "after Apply $i: $now MB, $(awk "BEGIN { printf \"%+.1f\", $now - $title }") MB (load $(load))"
done
kill $pid 2>/dev/null
wait $pid 2>/dev/null || true
pid=

# The bare reference, built here from its source.
if cc -O2 -o "$work/sdl_reopen" "$here/sdl_reopen.c" $(sdl2-config --cflags --libs) 2>/dev/null; then
  echo "bare SDL program (opengl, 800x600), load $(load):"
  "$work/sdl_reopen" "$applies"
else
  echo "bare SDL reference not built (needs cc and libsdl2-dev)"
fi
