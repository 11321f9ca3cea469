#!/usr/bin/env bash
# A reader fuzzed for a million runs (the test suite's fuzz run is
# time-bounded and short), with its dictionary fuzz/NAME.dict and its seeds
# fuzz/corpus/NAME. Build the fuzz tree first (test.sh shows how), then e.g.:
#   bench/fuzz_million.sh build-fuzz/fuzz/music_song_fuzz songs
#   bench/fuzz_million.sh build-fuzz/fuzz/word_list_fuzz words
# It ends 0 when every run survived, and prints libFuzzer's closing figures;
# an input that crashed or hung is kept where the script was started
# (crash-*, timeout-*), so it can be run again. FUZZ_TIMEOUT (seconds, 10 by
# default) is how long one input may take by the wall clock: a fuzzer run
# with nice 19 on a loaded machine can wait longer than that for the CPU.
set -eu
started_in=$(pwd)
fuzzer=$(realpath "$1")
name=$2
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
cd "$work"
status=0
"$fuzzer" -runs=1000000 -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$started_in/" -dict="$here/fuzz/$name.dict" "$work/corpus" "$here/fuzz/corpus/$name" > "$work/log" 2>&1 || status=$?
grep -E '^(Done|stat::|==|SUMMARY)' "$work/log" || tail -20 "$work/log"
exit $status
