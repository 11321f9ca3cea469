#!/usr/bin/env bash
# The program started where no window system answers: it must not run on
# invisibly (SDL would take its offscreen driver) but say so on stderr and
# in its log and end with exit code 1, writing nothing outside its folder.
set -uo pipefail
program="$1"
folder="${2:?usage: run_no_display.sh PROGRAM FOLDER}"   # the game's folder under Files/
bin_dir=$(dirname "$program")
work=$(mktemp -d /tmp/pogwin-nodisplay-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/game/Files/Debug.txt" ] && cat "$work/game/Files/Debug.txt"; exit 1; }

mkdir -p "$work/game/Files" "$work/started-from"
cp "$program" "$work/game/"
cp -r "$bin_dir/Files/Common" "$bin_dir/Files/$folder" "$work/game/Files/"
rm -f "$work/game/Files/$folder/nuscores.dat" "$work/game/Files/$folder/crash.dat"

cd "$work/started-from"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work" \
  timeout 60 "$work/game/$(basename "$program")" >"$work/out.txt" 2>"$work/err.txt"
code=$?
[ "$code" -ne 124 ] || fail "still running after 60 s with no display"
[ "$code" -eq 1 ] || fail "exit code $code, not 1"
grep -q "cannot open a display" "$work/err.txt" || fail "no word on stderr: $(cat "$work/err.txt")"
grep -q "^	No display could be opened: " <(tr -d '\r' < "$work/game/Files/Debug.txt") || fail "no log line"
[ -z "$(ls -A "$work/started-from")" ] || fail "wrote outside its folder: $(ls -A "$work/started-from")"
echo "no display: exit code 1, $(grep -c . "$work/err.txt") stderr line(s): $(grep 'cannot open' "$work/err.txt")"
