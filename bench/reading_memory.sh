#!/usr/bin/env bash
# The peak memory that reading one file costs, for sane, damaged and huge
# score files, settings files and images (level and sprite sheets): each file
# is read by the program's own reader in a fresh process, and the peak
# resident memory above what the process held before is printed.
#   bench/reading_memory.sh SAVE_DRIVER FILES_FOLDER
# FILES_FOLDER is the built Files/ tree (for the game's real sheets).
set -eu
driver=$1
files=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mb64=$((64 << 20))

scores() {   # name, then a command that makes $work/s/nuscores.dat
  rm -rf "$work/s"; mkdir "$work/s"
  local name=$1; shift
  "$@" >/dev/null
  printf '%-44s ' "nuscores.dat, $name:"; "$driver" load-scores "$work/s"
}
scores "100 records" "$driver" scores "$work/s" P 100
scores "2 MB of records (at the limit)" "$driver" fill-scores "$work/s" $((2 << 20))
scores "64 MB of NULs" sh -c "head -c $mb64 /dev/zero > '$work/s/nuscores.dat'"
scores "64 MB of newlines" sh -c "head -c $mb64 /dev/zero | tr '\\0' '\\n' > '$work/s/nuscores.dat'"
scores "2 MB of newlines (at the limit)" sh -c "head -c $(((2 << 20) - 1)) /dev/zero | tr '\\0' '\\n' > '$work/s/nuscores.dat'"

settings() {
  local name=$1; shift
  "$@"
  printf '%-44s ' "Setup.ini, $name:"; "$driver" load-settings "$work/Setup.ini"
}
settings "as written" "$driver" settings "$work/Setup.ini" 1 >/dev/null
settings "64 MB of NULs" sh -c "head -c $mb64 /dev/zero > '$work/Setup.ini'"
settings "64 MB of newlines" sh -c "head -c $mb64 /dev/zero | tr '\\0' '\\n' > '$work/Setup.ini'"
settings "16 MB of newlines (at the limit)" sh -c "head -c $(((16 << 20) - 1)) /dev/zero | tr '\\0' '\\n' > '$work/Setup.ini'"
settings "one 16 MB line (at the limit)" sh -c "head -c $(((16 << 20) - 1)) /dev/zero | tr '\\0' 'x' > '$work/Setup.ini'"
settings "10,000 lines of ESS" sh -c "yes ESS | head -n 10000 > '$work/Setup.ini'"

for sheet in "$files"/*/gfx.png "$files"/*/levs.png; do
  printf '%-44s ' "$(basename "$sheet") (the game's):"; "$driver" load-image "$sheet"
done
# Grey sheets of any size: a few kilobytes of file, all the cost in the pixels.
png() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
z = zlib.compressobj(9)
data = b"".join(z.compress(b"\0" + b"\x80" * (w * 3)) for _ in range(h)) + z.flush()
open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                       + chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY
}
for size in 2048x2048 2049x2048 8192x8192; do
  png "$work/$size.png" "${size%x*}" "${size#*x}"
  printf '%-44s ' "a $size sheet:"; "$driver" load-image "$work/$size.png"
done
