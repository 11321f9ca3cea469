#!/usr/bin/env bash
# How long a new week takes from the command to its window, as its author
# meets it: tools/new_week.sh WEEK, the configure and build of the existing
# tree (the first build done) for the new week's target, and the new program
# started until its window titled "#WEEK : ..." is there. Without a compiler cache, so each run compiles the
# new week for real. The week's folders, files and build outputs are removed
# afterwards, so the runs repeat from the same tree.
# Usage: bench/new_week_time.sh [BUILD_DIR] [RUNS] [WEEK]
#   DISPLAY is used when set, else a private Xvfb is started.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}" runs="${2:-3}" week="${3:-299}"
[ -x "$build/bin/pogwin" ] || { echo "new_week_time: build $build first" >&2; exit 1; }
[ ! -e "games/$week" ] || { echo "new_week_time: games/$week exists" >&2; exit 1; }
export CCACHE_DISABLE=1
xvfb=""
program=""
clean() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "games/$week" "assets/$(printf '%03d' "$week")" "$build/bin/week$week" \
    "$build/bin/Files/$(printf '%03d' "$week")" "$build/games/$week"
}
trap 'clean; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null' EXIT
if [ -z "${DISPLAY:-}" ]; then
  n=99
  while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$n"
  sleep 1
fi
now() { date +%s.%N; }
for run in $(seq 1 "$runs"); do
  start=$(now)
  tools/new_week.sh "$week" "Timing" "Tm" "A Week Timed" >/dev/null
  made=$(now)
  cmake -S . -B "$build" >/dev/null && cmake --build "$build" -j"$(nproc)" --target "week$week" >/dev/null
  built=$(now)
  "$build/bin/week$week" & program=$!
  timeout 60 xdotool search --sync --name "^#$week : Timing Tm\$" >/dev/null
  shown=$(now)
  kill "$program"; wait "$program" 2>/dev/null || true; program=""
  awk -v r="$run" -v a="$start" -v b="$made" -v c="$built" -v d="$shown" -v l="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "run %d: new_week %.2f s, build %.1f s, window %.2f s, total %.1f s (load %s)\n", r, b - a, c - b, d - c, d - a, l }'
  clean
done
