#!/usr/bin/env bash
# The shipped program played once in a real window under Xvfb, driven by
# xdotool: its titled window and log banner, the title, one whole game (with
# the pause menu opened and left on the way), its end screen, the name
# entry, the record in the score file and on the Hiscore page, the farewell
# and exit code 0.
#
# A NEW WEEK: the title comes from game.h; change the play in the middle
# (the keys, the log lines waited for, how long a game lasts).
set -uo pipefail
program="$1"
week="${2:?usage: smoke_test.sh PROGRAM WEEK FOLDER}"
folder="${3:?usage: smoke_test.sh PROGRAM WEEK FOLDER}"   # the game's folder under Files/
here=$(dirname "$0")
constant() { sed -n "s/^ *game\.$1 = \"\(.*\)\";.*/\1/p" "$here/game.h"; }
title="#$week : $(constant name) $(constant shortName)"
. "$here/../../tests/smoke/smoke_lib.sh"
name="a whole night"
scores="$work/game/Files/$folder/nuscores.dat"

# The score file: the account line, then one scrambled line per record, in
# upper-case hexadecimal.
check_score_file() {  # moment
  [ -f "$scores" ] || fail "$1: no $scores"
  local lines
  lines=$(tr -d '\r' < "$scores" | grep -c .)
  [ "$lines" -eq 2 ] || fail "$1: $lines lines in the score file, not the account and one record"
  tr -d '\r' < "$scores" | grep -qvxE '[0-9A-F]+' && fail "$1: a score file line is not scrambled hexadecimal"
  return 0
}

start_game "$name"
[ "$(xdotool getwindowname "$window")" = "$title" ] || fail "$name: wrong title"
grep -qx "Week #$week" <(tr -d '\r' < "$log") || fail "$name: no 'Week #$week' in the log"
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died on the title screen"
# The first Hiscore row, in the 800 x 600 window, while the table is empty.
empty_row=$(brightness 545 230 250 18)

press z
wait_for_log "Night Begins" 10 || fail "$name: the game did not start"
began=$(date +%s)
xdotool keydown Right; sleep 1; xdotool keyup Right
xdotool keydown Left keydown z; sleep 0.6; xdotool keyup Left keyup z
# The pause menu, and "Continue" by a second Escape: the night goes on.
press Escape
sleep 1.5
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died in the pause menu"
press Escape
wait_for_log_matching "Night Ends : .*" 150 || fail "$name: the night never ended"
lasted=$(( $(date +%s) - began ))
ending=$(tr -d '\r' < "$log" | sed -n 's/^Night Ends : //p')
# The second Escape leaves the pause menu: a menu that quit ends the night
# as "quit". A night that reaches dawn lasts its 45 seconds; one whose
# hearts are all lost (the falling things come at random) ends sooner.
[ "$ending" != "quit" ] || fail "$name: the pause menu quit the night"
[ "$ending" != "dawn" ] || [ "$lasted" -ge 44 ] || fail "$name: dawn after $lasted s"

# The end screen ("Dawn!" counting the hearts, or "All Hearts Lost") waits
# for a key: the score is not taken before it, then Return goes on.
sleep 4
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died on the end screen"
grep -q "^Night Over" <(tr -d '\r' < "$log") && fail "$name: the end screen went on by itself"
press Return
wait_for_log_matching "Night Over : [0-9]+ points, $ending" 10 || fail "$name: the end screen never went on"
sleep 1   # the name entry follows the log line
for _ in 1 2 3 4 5 6; do press BackSpace; done   # the offered "Player"
xdotool type --delay 150 "Smoke"
sleep 0.3
press Return
for _ in $(seq 1 50); do [ -f "$scores" ] && break; sleep 0.1; done
check_score_file "after the name entry"
sleep 2   # the title slides back in
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died after the name entry"
shown_row=$(brightness 545 230 250 18)
awk -v e="$empty_row" -v s="$shown_row" 'BEGIN { exit !(s > e + 0.02) }' ||
  fail "$name: no record on the Hiscore page (row brightness $empty_row empty, $shown_row after)"

quit_game "$name"
check_score_file "after the farewell"
echo "ok: $name, $(tr -d '\r' < "$log" | grep -E '^Night Over') in $lasted s (Hiscore row brightness $empty_row empty, $shown_row with the record)"
