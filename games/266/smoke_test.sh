#!/usr/bin/env bash
# The shipped program played once in a real window under Xvfb, driven by
# xdotool: its titled window and log banner, the title, one whole round
# (words typed and sent, the pause menu opened and left on the way), its
# end screen, the name entry, the record and its replay in the score file
# and on the Hiscore page, the farewell and exit code 0.
set -uo pipefail
program="$1"
week="${2:?usage: smoke_test.sh PROGRAM WEEK FOLDER}"
folder="${3:?usage: smoke_test.sh PROGRAM WEEK FOLDER}"   # the game's folder under Files/
here=$(dirname "$0")
constant() { sed -n "s/^ *game\.$1 = \"\(.*\)\";.*/\1/p" "$here/game.h"; }
title="#$week : $(constant name) $(constant shortName)"
. "$here/../../tests/smoke/smoke_lib.sh"
name="a whole round"
scores="$work/game/Files/$folder/nuscores.dat"

start_game "$name"
check_title_screen "$name"
# The first Hiscore row, in the 800 x 600 window, while the table is empty.
empty_row=$(brightness 545 230 250 18)

press z
wait_for_log "Round Begins" 10 || fail "$name: the game did not start"
grep -q "words.dat" <(tr -d '\r' < "$log") && fail "$name: the word list was not loaded"
began=$(date +%s)
# Short words of common letters, typed and sent while letters arrive: some
# are on the rack and score, the others come back.
for word in tea eat rat sat tar art ten net set sit tin its ate are ear era; do
  xdotool type --delay 60 "$word"
  press Return
  sleep 0.8
done
# The pause menu, and "Continue" by a second Escape: the round goes on.
press Escape
sleep 1.5
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died in the pause menu"
press Escape
for word in one ton not son nor ore roe toe; do
  xdotool type --delay 60 "$word"
  press Return
  sleep 0.8
done
wait_for_log_matching "Round Ends : .*" 90 || fail "$name: the round never ended"
lasted=$(( $(date +%s) - began ))
ending=$(tr -d '\r' < "$log" | sed -n 's/^Round Ends : //p')
[ "$ending" = "time" ] || fail "$name: the round ended by '$ending', not by its clock"
[ "$lasted" -ge 58 ] || fail "$name: the clock ran out after $lasted s"

# The end screen ("Time!" with the words made) waits for a key: the score
# is not taken before it, then Return goes on.
sleep 3
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died on the end screen"
grep -q "^Round Over" <(tr -d '\r' < "$log") && fail "$name: the end screen went on by itself"
press Return
wait_for_log_matching "Round Over : [0-9]+ points, [0-9]+ words, time" 10 || fail "$name: the end screen never went on"
sleep 1   # the name entry follows the log line
for _ in 1 2 3 4 5 6; do press BackSpace; done   # the offered "Player"
xdotool type --delay 150 "Smoke"
sleep 0.3
press Return
for _ in $(seq 1 50); do [ -f "$scores" ] && break; sleep 0.1; done
check_score_file "$scores" "after the name entry"
# The record's replay: the round's keys, with the seed it was dealt from.
replay=$(ls "$work/game/Files/$folder/replays/"*.keys 2>/dev/null | head -1)
[ -n "$replay" ] || fail "$name: no replay beside the record"
grep -qE '^# Seed: [0-9]+' "$replay" || fail "$name: the replay has no seed"
sleep 2   # the title slides back in
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died after the name entry"
shown_row=$(brightness 545 230 250 18)
awk -v e="$empty_row" -v s="$shown_row" 'BEGIN { exit !(s > e + 0.02) }' ||
  fail "$name: no record on the Hiscore page (row brightness $empty_row empty, $shown_row after)"

quit_game "$name"
check_score_file "$scores" "after the farewell"
echo "ok: $name, $(tr -d '\r' < "$log" | grep -E '^Round Over') in $lasted s (Hiscore row brightness $empty_row empty, $shown_row with the record)"
