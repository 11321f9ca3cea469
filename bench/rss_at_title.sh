#!/bin/sh
# Resident memory of a week's program at its title screen (the starter's
# with its title tune playing), in a real window
# under Xvfb (OpenGL back end, Mesa llvmpipe), beside SDL's testsprite2 in the
# same renderer and window size, with where the program's memory goes.
# Usage: bench/rss_at_title.sh [PROGRAM] [RUNS]
#   PROGRAM defaults to build/bin/pogwin beside this folder (a Release build;
#   build/bin/week265 for the starter);
#   its Files/ are copied to a fresh folder, so settings and scores start anew.
#   DISPLAY is used when set, else a private Xvfb is started.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "${1:-$here/../build/bin/pogwin}")" && pwd)/$(basename "${1:-pogwin}")
runs=${2:-3}
[ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 1; }
work=$(mktemp -d /tmp/pogwin-rss-XXXXXX)
xvfb=
cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT INT TERM
if [ -z "${DISPLAY:-}" ]; then
  n=99
  while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  sleep 1
fi

# kB resident of a process, in total and by kind of mapping.
breakdown() {
  awk '/^[0-9a-f]+-[0-9a-f]+ /{ name = $6; if (name == "") name = "[anon]" }
       /^Rss:/ {
         if (name ~ /libLLVM/) k = "libLLVM (llvmpipe shader compiler)";
         else if (name ~ /dri\//) k = "Mesa driver code";
         else if (name == "[heap]") k = "heap";
         else if (name == "[anon]") k = "other anonymous (large blocks, thread stacks, JIT)";
         else if (name ~ /\.so/) k = "other shared libraries";
         else k = "other files and shared memory";
         kb[k] += $2 }
       END { for (k in kb) printf "    %7.1f MB  %s\n", kb[k] / 1024, k }' "/proc/$1/smaps" | sort -rn
}
rss() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status"; }

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  rm -rf "$work/game"
  mkdir -p "$work/game"
  cp "$program" "$work/game/"
  cp -r "$(dirname "$program")/Files" "$work/game/"
  rm -f "$work/game/Files/Setup.ini" "$work/game/Files/"*/nuscores.dat "$work/game/Files/"*.png
  "$work/game/$(basename "$program")" >/dev/null 2>&1 &
  pid=$!
  # The title is up once the log says so; then a few seconds of title frames.
  for _ in $(seq 200); do
    tr -d '\r' 2>/dev/null < "$work/game/Files/Debug.txt" | grep -qx "Finished Loading" && break
    sleep 0.1
  done
  sleep 5
  kb=$(rss $pid)
  echo "$(basename "$program") at the title, run $run: $(awk "BEGIN { printf \"%.1f\", $kb / 1024 }") MB"
  [ "$run" = "$runs" ] && breakdown $pid
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null || true
done

dir=/usr/libexec/installed-tests/SDL2
if [ -x $dir/testsprite2 ]; then
  (cd $dir && SDL_AUDIODRIVER=dummy ./testsprite2 --renderer opengl --geometry 800x600 --logical 1280x960 100 \
    >/dev/null 2>&1) &
  sleep 6
  pid=$(pgrep -n -x testsprite2 || true)
  if [ -n "$pid" ]; then
    kb=$(rss "$pid")
    echo "testsprite2 (opengl, 800x600, 100 sprites): $(awk "BEGIN { printf \"%.1f\", $kb / 1024 }") MB"
    breakdown "$pid"
    kill "$pid"
  fi
else
  echo "testsprite2 missing (apt-get install libsdl2-tests): no reference"
fi
