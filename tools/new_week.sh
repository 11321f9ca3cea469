#!/usr/bin/env bash
# A new week's game from the starter (week 265): games/<week>/ and
# assets/<week>/ copied, and the copy's constants in game.h set to the week,
# the names and the title line given, with a fresh scramble key, so the new
# week's score file is its own. The next build finds the new folder and makes
# its program, build/bin/week<week>.
#
#   tools/new_week.sh 266 "Newgame" "New" "A New Week"
set -euo pipefail
cd "$(dirname "$0")/.."
starter=265

usage() { echo "usage: tools/new_week.sh <week> \"<Name>\" \"<Short>\" \"<Title line>\"" >&2; exit 2; }
[ $# -eq 4 ] || usage
week="$1" name="$2" short="$3" title="$4"
# The week names its files' folder by its last three digits (Files/<week>/),
# so it is 1 to 999, written without leading zeros as the folder games/<week>/.
[[ "$week" =~ ^[1-9][0-9]{0,2}$ ]] || { echo "new_week: the week is a number from 1 to 999, not '$week'" >&2; exit 2; }
folder=$(printf '%03d' "$week")
for value in "$name" "$short" "$title"; do
  [ -n "$value" ] || { echo "new_week: the name, short name and title line must not be empty" >&2; exit 2; }
  # They go into game.h as C++ string literals and into the window title.
  case "$value" in
    *\"* | *\\* | *$'\n'* | *$'\r'* | *$'\t'*)
      echo "new_week: '$value' holds a quote, backslash or control character" >&2; exit 2 ;;
  esac
done
for there in "games/$week" "assets/$folder"; do
  [ ! -e "$there" ] || { echo "new_week: $there already exists" >&2; exit 1; }
done

# Eight capitals and digits from the system's random source, unlike every
# other week's key.
used_keys=$(sed -n 's/^ *game\.key = "\(.*\)";.*/\1/p' games/*/game.h)
alphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789
while :; do
  key=""
  for byte in $(od -An -N8 -tu1 /dev/urandom); do key+="${alphabet:byte % 36:1}"; done
  grep -qxF "$key" <<<"$used_keys" || break
done

# Both folders or neither: a copy that fails half way is taken back.
trap 'rm -rf "games/$week" "assets/$folder"' ERR
cp -r "games/$starter" "games/$week"
cp -r "assets/$starter" "assets/$folder"

# The constants, written through awk's ENVIRON so no character of them is
# read as a pattern or an escape.
WEEK="$week" NAME="$name" SHORT="$short" TITLE="$title" KEY="$key" awk '
  function set(literal) { $0 = substr($0, 1, index($0, "=")) " " literal ";" }
  /^ *game\.week = /      { set(ENVIRON["WEEK"]) }
  /^ *game\.name = /      { set("\"" ENVIRON["NAME"] "\"") }
  /^ *game\.shortName = / { set("\"" ENVIRON["SHORT"] "\"") }
  /^ *game\.title = /     { set("\"" ENVIRON["TITLE"] "\"") }
  /^ *game\.key = /       { set("\"" ENVIRON["KEY"] "\"") }
  { print }' "games/$starter/game.h" > "games/$week/game.h"
WEEK="$week" NAME="$name" awk '
  NR == 1 { print "# Week " ENVIRON["WEEK"] ", \"" ENVIRON["NAME"] "\", made from the starter game (week 265). Its"; next }
  { print }' "games/$starter/CMakeLists.txt" > "games/$week/CMakeLists.txt"
trap - ERR

program="week$week"
[ "$week" -eq 264 ] && program=pogwin
cat <<TEXT
new_week: games/$week/ and assets/$folder/ made from week $starter, scramble key $key.
The window will read "#$week : $name $short". Build and run it:

    cmake -S . -B build && cmake --build build -j"\$(nproc)" --target week$week
    build/bin/$program
TEXT
