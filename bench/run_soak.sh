#!/bin/sh
# The bot's long run: it plays the real program in test mode (virtual clock,
# scripted input, headless) for a simulated hour of games, pauses, Applies,
# screenshots and name entries, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and prints resident memory minute by minute.
# Usage: bench/run_soak.sh [BUILD DIR] [SIMULATED MINUTES]
#   BUILD DIR defaults to build-sanitize beside this folder, configured as
#   test.sh configures it (-DPOGWIN_SANITIZE=ON); its soak_bot is built here.
# ASan keeps freed blocks in quarantine (256 MB by default) to catch late
# uses; a small quarantine keeps that from passing for growth in the figures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build-sanitize}
minutes=${2:-60}
cmake --build "$build" --target soak_bot pogwin >/dev/null
echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
cd "$build"
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  tests/soak_bot "$minutes"
echo "== $(( $(date +%s) - start )) s of real time"
