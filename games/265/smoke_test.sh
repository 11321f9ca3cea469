#!/usr/bin/env bash
# The shipped program played once in a real window under Xvfb, driven by
# xdotool: its titled window and log banner, the title, one whole game (with
# the pause menu opened and left on the way), its end screen, the name
# entry, the record in the score file and on the Hiscore page, the farewell
# and exit code 0. Its mix is captured through SDL's "disk" driver: the
# title tune and the night's are heard at their songs' tempos; a last run
# with the Music slider at 0 hears the effects and no music.
#
# The world table, with a real score server (bin/pogwin-scores beside the
# program, on 127.0.0.1 with a fresh SQLite file): the server is killed
# with kill -9 while the night's record is being sent, so the record waits
# in the outbox; at the next start it goes, the World page lists it at its
# rank, and sent once more (the outbox file put back) it is still listed
# once. Without a built server the game is pointed at a port where nothing
# listens and the record waits: the rest runs as before.
#
# A NEW WEEK: the title comes from game.h; change the play in the middle
# (the keys, the log lines waited for, how long a game lasts).
set -uo pipefail
program="$1"
week="${2:?usage: smoke_test.sh PROGRAM WEEK FOLDER MIX_CAPTURE}"
folder="${3:?usage: smoke_test.sh PROGRAM WEEK FOLDER MIX_CAPTURE}"   # the game's folder under Files/
mix_capture="${4:?usage: smoke_test.sh PROGRAM WEEK FOLDER MIX_CAPTURE}"   # tests/smoke/mix_capture
here=$(dirname "$0")
constant() { sed -n "s/^ *game\.$1 = \"\(.*\)\";.*/\1/p" "$here/game.h"; }
title="#$week : $(constant name) $(constant shortName)"
. "$here/../../tests/smoke/smoke_lib.sh"
name="a whole night"
scores="$work/game/Files/$folder/nuscores.dat"
outbox="$work/game/Files/$folder/outbox"
server_program="$bin_dir/pogwin-scores"
server_pid=""
trap '[ -n "$server_pid" ] && kill -9 "$server_pid" 2>/dev/null; cleanup' EXIT

start_server() {
  "$server_program" --listen "127.0.0.1:$port" --db "$work/scores.db" >>"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 100); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "$server/v1/health")" = 200 ] && return 0
    sleep 0.1
  done
  cat "$work/server.log"
  fail "the score server did not start"
}
# The records of the week's world table named Smoke: "rank score" lines.
smoke_records() {
  curl -s "$server/v1/weeks/$week/scores?offset=0&limit=100" |
    python3 -c 'import json,sys; [print(r["rank"], r["score"]) for r in json.load(sys.stdin)["scores"] if r["name"] == "Smoke"]'
}
# A later start: the window is looked for until the display set-up's has
# settled (a window of the one before may still be going).
start_again() {  # name
  (cd / && exec "$work/game/$(basename "$program")") &
  game_pid=$!
  wait_for_log "Finished Loading" 30 || fail "$1: start-up never finished"
  window=$(find_window 10) || fail "$1: no window"
  sleep 3
}
if [ -x "$server_program" ]; then
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  server="http://127.0.0.1:$port"
  start_server
else
  server="http://127.0.0.1:9"   # the discard port: nothing answers
  echo "note: no $server_program built: the world table is checked offline only"
fi
export POGWIN_SCORE_SERVER="$server"

capture_mix "$work/night.raw"
start_game "$name"
check_title_screen "$name"
# The first Hiscore row, in the 800 x 600 window, while the table is empty.
empty_row=$(brightness 545 230 250 18)
# The title tune, after the start-up jingle (an effect), long enough to hear
# its tempo.
title_from=$(mix_at)
sleep 6
title_to=$(mix_at)

press z
wait_for_log "Night Begins" 10 || fail "$name: the game did not start"
began=$(date +%s)
night_from=$(mix_at)
xdotool keydown Right; sleep 1; xdotool keyup Right
xdotool keydown Left keydown z; sleep 0.6; xdotool keyup Left keyup z
# The pause menu, and "Continue" by a second Escape: the night goes on.
press Escape
sleep 1.5
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died in the pause menu"
press Escape
wait_for_log_matching "Night Ends : .*" 150 || fail "$name: the night never ended"
lasted=$(( $(date +%s) - began ))
night_to=$(mix_at)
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
night_over=$(tr -d '\r' < "$log" | grep -E '^Night Over')
sleep 1   # the name entry follows the log line
for _ in 1 2 3 4 5 6; do press BackSpace; done   # the offered "Player"
xdotool type --delay 150 "Smoke"
sleep 0.3
# The server stops answering before the record goes, and is killed while
# the record's request waits for it.
[ -n "$server_pid" ] && kill -STOP "$server_pid"
press Return
if [ -n "$server_pid" ]; then
  sleep 1.5
  kill -9 "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=""
fi
wait_for_log_matching "World Table : offline .*" 15 || fail "$name: the unreachable server was not logged"
[ "$(ls "$outbox" | grep -c '\.send$')" -eq 1 ] || fail "$name: the record is not waiting in the outbox"
sent_once=$(basename "$(ls "$outbox"/*.send)")
cp "$outbox/$sent_once" "$work/"
for _ in $(seq 1 50); do [ -f "$scores" ] && break; sleep 0.1; done
check_score_file "$scores" "after the name entry"
sleep 2   # the title slides back in
kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died after the name entry"
shown_row=$(brightness 545 230 250 18)
awk -v e="$empty_row" -v s="$shown_row" 'BEGIN { exit !(s > e + 0.02) }' ||
  fail "$name: no record on the Hiscore page (row brightness $empty_row empty, $shown_row after)"

# The World page while the server is away.
press 2
sleep 1.5
import -window "$window" "$work/world-offline.png"
press 1
quit_game "$name"
check_score_file "$scores" "after the farewell"
# A NEW WEEK: the songs the title and the night play.
check_mix "the title" "$mix_capture" "$work/night.raw" "$title_from" "$title_to" sounds tempo "$work/game/Files/$folder/title.song"
# The night's first second still holds the title tune's fade.
check_mix "the night" "$mix_capture" "$work/night.raw" "$(awk -v t="$night_from" 'BEGIN { print t + 1 }')" "$night_to" \
  sounds tempo "$work/game/Files/$folder/night.song"
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE

if [ -x "$server_program" ]; then
  start_server
  start_again "$name, the next start"
  wait_for_log_matching "World Table : sent outbox/[0-9]+\.send, rank [0-9]+" 20 ||
    fail "$name: the waiting record was not sent at the next start"
  ls "$outbox"/*.send >/dev/null 2>&1 && fail "$name: the record sent is still in the outbox"
  own=$(tr -d '\r' < "$scores" | head -n 1)
  [ -n "$own" ] || fail "$name: no account line"
  listed=$(smoke_records)
  [ "$(echo "$listed" | grep -c .)" -eq 1 ] || fail "$name: the record is listed $(echo "$listed" | grep -c .) times: $listed"
  rank=$(echo "$listed" | cut -d' ' -f1)
  logged_rank=$(tr -d '\r' < "$log" | sed -n 's/^World Table : sent .*, rank //p')
  [ "$rank" = "$logged_rank" ] || fail "$name: listed at rank $rank, the server answered $logged_rank"
  # The server keeps the replay it proved the record by: the local one, to the byte.
  replay_path=$(curl -s "$server/v1/weeks/$week/scores?offset=0&limit=100" |
    python3 -c 'import json,sys; [print(r["replay"]) for r in json.load(sys.stdin)["scores"] if r["name"] == "Smoke"]')
  curl -s "$server$replay_path" | cmp -s - <(tr -d '\r' < "$work/game/Files/$folder/replays/${sent_once%.send}.keys") ||
    fail "$name: the server's replay of the record is not the one the game saved"
  press 2
  sleep 2.5
  import -window "$window" "$work/world.png"
  [ -n "${SMOKE_SHOTS:-}" ] && cp "$work/world.png" "$work/world-offline.png" "$SMOKE_SHOTS/"
  press 1
  quit_game "$name, the next start"

  # The same record once more (as after a kill between the answer and the
  # file's removal): taken as already there, still listed once.
  mkdir -p "$outbox" && cp "$work/$sent_once" "$outbox/"
  start_again "$name, sent again"
  wait_for_log_matching "World Table : sent outbox/[0-9]+\.send \(already there\), rank $rank" 20 ||
    fail "$name: the record sent again was not taken as already there"
  [ "$(smoke_records | grep -c .)" -eq 1 ] || fail "$name: the record sent again is listed twice"
  quit_game "$name, sent again"
  echo "ok: the world table lists the record once, at rank $rank"
fi
echo "ok: $name, $night_over in $lasted s (Hiscore row brightness $empty_row empty, $shown_row with the record)"

# The Music slider at 0 (in Setup.ini, as the panel saves it): the start-up
# jingle and the night's effects still sound, and no tune: the title is
# silent once the jingle ends, and the night has no pulse at its song's tempo.
name="the Music slider at 0"
sed -i 's/^Music = [0-9]*/Music = 0/' "$work/game/Files/Setup.ini"
grep -q $'^Music = 0\r$' "$work/game/Files/Setup.ini" || fail "$name: no Music line to set in Setup.ini"
rm -f "$log"
capture_mix "$work/quiet.raw"
start_again "$name"
sleep 1
title_from=$(mix_at)
sleep 3
title_to=$(mix_at)
press z
wait_for_log "Night Begins" 10 || fail "$name: the game did not start"
night_from=$(mix_at)
sleep 10   # things fall uncaught: each a miss, heard
night_to=$(mix_at)
# Only the capture matters from here: the program is ended where it is.
kill "$game_pid"; wait "$game_pid"; game_pid=""
check_mix "the jingle, the Music slider at 0" "$mix_capture" "$work/quiet.raw" 0 1.5 sounds
check_mix "the title, the Music slider at 0" "$mix_capture" "$work/quiet.raw" "$title_from" "$title_to" silent
check_mix "the night, the Music slider at 0" "$mix_capture" "$work/quiet.raw" "$night_from" "$night_to" \
  sounds untimed "$work/game/Files/$folder/night.song"
echo "ok: $name"
