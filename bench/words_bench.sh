#!/usr/bin/env bash
# The word list's figures: words_bench's table (the word graph beside the
# front-coded blocks and std::unordered_set, in one run), the memory each
# adds in a fresh process, and gzip and xz of the same words as text.
# Usage: bench/words_bench.sh [build dir]   (words_bench built, -DPOGWIN_BENCH=ON)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
bench=$(find "$build" -name words_bench -type f -perm -u+x | head -1)
dat=$build/bin/Files/Common/words.dat
raw=$(mktemp)
trap 'rm -f "$raw"' EXIT
"$build/bin/words" "$dat" all > "$raw"
echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "raw $(wc -c < "$raw") bytes; gzip -9 $(gzip -9c "$raw" | wc -c); xz -9 $(xz -9c "$raw" | wc -c); words.dat $(wc -c < "$dat")"
"$bench" "$dat"
"$bench" "$dat" --memory
"$bench" "$dat" --memory-set
