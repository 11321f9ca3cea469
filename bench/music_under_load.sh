#!/usr/bin/env bash
# The music stream under load: the starter's night song played through the
# real audio output for SECONDS (600 for the bench, 20 in CI) while another
# program keeps both cores busy (one spinning process a core). Prints the
# load and the driver's figures; exits 1 when the stream ran dry or the
# audio thread came too late for the output (tests/music_load_driver.cpp).
#   bench/music_under_load.sh MUSIC_LOAD_DRIVER FILES_FOLDER [SECONDS [--late-fills-reported]]
set -u
driver=$1
files=$2
seconds=${3:-600}
spinners=()
stop() { for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null; done; }
trap stop EXIT
for _ in $(seq 1 "$(nproc)"); do
  sh -c 'while :; do :; done' &
  spinners+=($!)
done
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores each kept busy by a spinning process"
"$driver" "$files" "$seconds" "${@:4}"
code=$?
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $code
