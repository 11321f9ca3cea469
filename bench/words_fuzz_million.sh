#!/usr/bin/env bash
# The word list reader (words.dat) fuzzed for a million runs (the test suite's
# fuzz run is time-bounded and short). Build the fuzz tree first (test.sh
# shows how), then:
#   bench/words_fuzz_million.sh build-fuzz/fuzz/word_list_fuzz
# It ends 0 when every run survived, and prints libFuzzer's closing figures.
set -eu
fuzzer=$(realpath "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
cd "$work"
status=0
"$fuzzer" -runs=1000000 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$here/fuzz/words.dict" "$work/corpus" "$here/fuzz/corpus/words" > "$work/log" 2>&1 || status=$?
grep -E '^(Done|stat::|==|SUMMARY)' "$work/log" || tail -20 "$work/log"
exit $status
