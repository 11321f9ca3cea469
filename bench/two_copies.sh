#!/usr/bin/env bash
# Two copies of the program's score saving on one folder for SECONDS, each
# adding a record and saving as fast as it can, while a third process reads
# the file the whole time. Checks: after every save a copy reports done, all
# of its records are in the file; every read finds a whole file; at the end
# the file holds every record of both copies; every failed save was reported.
#   bench/two_copies.sh SAVE_DRIVER [SECONDS]
set -u
driver=$1
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$driver" scores "$work" A -"$seconds" >"$work/a.out" & a=$!
"$driver" scores "$work" B -"$seconds" >"$work/b.out" & b=$!
"$driver" watch-scores "$work" -"$seconds" >"$work/w.out" & w=$!
status=0
wait $a || status=1
wait $b || status=1
wait $w || status=1

"$driver" check-scores "$work" >"$work/final.out" || status=1
missing=0
for id in A B; do
  made=$(grep -c '^\(saved\|failed\)' "$work/${id,,}.out")
  kept=$(grep -c "^record [0-9]*|$id|" "$work/final.out")
  missing=$((missing + made - kept))
  echo "copy $id: $made records made and saved, $(grep -c '^failed' "$work/${id,,}.out") saves failed (each reported)," \
       "$kept of its records in the final file"
  grep -h '^\(bad\|done\)' "$work/${id,,}.out"
done
grep -h '^failed' "$work/a.out" "$work/b.out" | sed 's/^failed [0-9]*: //' | sort | uniq -c
echo "reader: $(cat "$work/w.out")"
echo "final file: $(head -1 "$work/final.out"), $missing records missing"
((missing == 0)) || status=1
temps=$(find "$work" -name '*.tmp*' | wc -l)
echo "temporary files left: $temps"
((temps == 0)) || status=1
exit $status
