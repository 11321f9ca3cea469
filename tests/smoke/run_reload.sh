#!/usr/bin/env bash
# A development build's program in a real window under Xvfb: while week 264
# runs level 1, the level's text map is edited (four empty rows made ground),
# and the level shown changes: the map rebuilt into the level sheet and the
# assets reloaded ("Reloaded Assets" in the log), the window's picture of the
# level different. Prints how long the change took to show. The map edited is
# a copy: the program's sources.txt is pointed at it.
set -uo pipefail
program="$1"
week="${2:?usage: run_reload.sh PROGRAM WEEK FOLDER SOURCE_DIR}"
folder="${3:?usage: run_reload.sh PROGRAM WEEK FOLDER SOURCE_DIR}"
source_dir="${4:?usage: run_reload.sh PROGRAM WEEK FOLDER SOURCE_DIR}"
title="#$week : Pogwin Zib"
. "$(dirname "$0")/smoke_lib.sh"
name="a level edited while it is played"

sources="$work/game/Files/$folder/sources.txt"
[ -f "$sources" ] || fail "$name: no $sources: not a development build (POGWIN_WATCH_SOURCES)"
levels="$source_dir/assets/$folder/levels"
cp -r "$levels" "$work/levels"
# Every rule that read the shipped maps reads the copies instead.
sed -i "s|$levels/|$work/levels/|g; s|$levels\t|$work/levels\t|g" "$sources"
grep -q "$work/levels/01-" "$sources" || fail "$name: no rule for level 1's map in $sources"
map=$(ls "$work/levels"/01-*.map)

start_game "$name"
press z
sleep 3   # the level screen, then level 1
# The upper middle of the field, empty in level 1; its brightness drifts a
# little with the backdrop, measured twice before the edit.
area=(250 80 300 160)
first=$(brightness "${area[@]}")
sleep 0.5
second=$(brightness "${area[@]}")

# Rows 2-5 of the map: ground from wall to wall.
awk 'BEGIN { row = 0 } /^[.A-Za-z]/ && length($0) == 16 { row++; if (row >= 2 && row <= 5) $0 = "gggggggggggggggg" } { print }' \
  "$map" > "$work/edited.map"
edited_at=$(date +%s%N)
cp "$work/edited.map" "$map"
wait_for_log $'\tReloaded Assets' 10 || fail "$name: no reload after the map changed"
reloaded_at=$(date +%s%N)
grep -qF $'\tRebuilt '"$work/game/Files/$folder/levs.png" <(tr -d '\r' < "$log") || fail "$name: levs.png was not rebuilt"
echo "reload: the log says Reloaded Assets $(( (reloaded_at - edited_at) / 1000000 )) ms after the edit"
# The display was opened again: find the window anew.
window=$(find_window 10) || fail "$name: no window after the reload"
after=$(brightness "${area[@]}")
shown_at=$(date +%s%N)
echo "reload: brightness before $first, $second; after $after (read $(( (shown_at - edited_at) / 1000000 )) ms after the edit)"
awk -v a="$first" -v b="$second" -v c="$after" 'BEGIN {
  drift = a > b ? a - b : b - a; change = c > b ? c - b : b - c
  exit !(change > 3 * drift + 0.02) }' || fail "$name: the level shown did not change"
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died"
echo "PASS: $name"
