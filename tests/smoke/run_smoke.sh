#!/usr/bin/env bash
# The shipped program in a real window under Xvfb, driven by xdotool: it
# opens its titled window, logs its start-up, quits on Escape and a key, and
# again on Alt+F4, each time with exit code 0 and a written Setup.ini; a
# rebinding survives a restart; a game played and quit leaves a record whose
# replay re-simulates to its score, level and lives, and a damaged or missing
# replay is said so and crashes nothing. That game's mix, captured through
# SDL's "disk" driver, holds the start-up jingle and the game's effects, and
# no music: the title is silent with the Music slider up.
set -uo pipefail
program="$1"
week="${2:?usage: run_smoke.sh PROGRAM WEEK FOLDER}"
folder="${3:?usage: run_smoke.sh PROGRAM WEEK FOLDER REPLAY_CHECK}"   # the game's folder under Files/
replay_check="${4:?usage: run_smoke.sh PROGRAM WEEK FOLDER REPLAY_CHECK MIX_CAPTURE}"
mix_capture="${5:?usage: run_smoke.sh PROGRAM WEEK FOLDER REPLAY_CHECK MIX_CAPTURE}"
title="#$week : Pogwin Zib"
. "$(dirname "$0")/smoke_lib.sh"

run_once() {  # name, quit keys
  rm -f "$work/game/Files/Setup.ini" "$work/game/Files/Debug.txt"
  # Started from another folder: the program finds its files by itself.
  (cd / && exec "$work/game/pogwin") &
  game_pid=$!
  window=$(find_window 20) || fail "$1: no window titled '$title'"
  [ "$(xdotool getwindowname "$window")" = "$title" ] || fail "$1: wrong title"
  wait_for_log "Finished Loading" 30 || fail "$1: start-up never finished"
  sleep 3   # the loading picture, then the title
  kill -0 "$game_pid" 2>/dev/null || fail "$1: the program died on the title screen"
  press "$2"
  wait_for_log "Play again, soon!!" 10 || fail "$1: no farewell"
  sleep 2.5   # the release wait
  kill -0 "$game_pid" 2>/dev/null || fail "$1: ended before a fresh press"
  press space
  for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$game_pid"; code=$?; game_pid=""
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  head -n 1 "$work/game/Files/Setup.ini" | tr -d '\r' | grep -qx '\[Graphics\]' || fail "$1: Setup.ini not written"
  [ "$(head -n 1 "$work/game/Files/Debug.txt" | tr -d '\r')" = "Orvendal's Tumblestar Engine" ] || fail "$1: log banner"
  grep -q $'^\tResolution : 800x600,0\r$' "$work/game/Files/Debug.txt" || fail "$1: log resolution line"
  echo "ok: $1"
}

rebinding() {
  local name="a rebinding made in the panel"
  rm -f "$work/game/Files/Setup.ini" "$work/game/Files/Debug.txt"
  start_game "$name"
  press Tab
  sleep 0.5
  # Player 1's action 10 widget: canvas (440, 90)-(488, 138) on the open
  # panel; the 800 x 600 window shows the canvas at 0.625.
  xdotool mousemove --window "$window" 290 71
  sleep 0.3
  press a
  xdotool mousemove --window "$window" 700 550
  sleep 0.2
  press Tab
  sleep 0.5
  quit_game "$name"
  grep -q $'^Key=10,65\r$' "$work/game/Files/Setup.ini" || fail "$name: not in Setup.ini"

  # After a restart the binding still works: its widget lights up while A is held.
  start_game "$name, after a restart"
  press Tab
  sleep 0.6
  xdotool mousemove --window "$window" 700 550
  sleep 0.3
  local idle held
  idle=$(brightness 277 58 26 26)
  xdotool keydown a
  sleep 0.4
  held=$(brightness 277 58 26 26)
  xdotool keyup a
  awk -v i="$idle" -v h="$held" 'BEGIN { exit !(h > i + 0.02) }' ||
    fail "$name: widget did not light up with A held (idle $idle, held $held)"
  press Tab
  sleep 0.5
  quit_game "$name, after a restart"
  grep -q $'^Key=10,65\r$' "$work/game/Files/Setup.ini" || fail "$name: lost after a restart"
  echo "ok: $name (widget brightness $idle idle, $held with A held)"
}

replay() {
  local name="a game's replay"
  local scores="$work/game/Files/$folder/nuscores.dat" replays="$work/game/Files/$folder/replays"
  rm -f "$work/game/Files/Debug.txt"
  grep -qE $'^Music = [1-9][0-9]*\r$' "$work/game/Files/Setup.ini" || fail "$name: the Music slider is not up"
  capture_mix "$work/mix.raw"
  start_game "$name"
  title_from=$(mix_at)   # after the jingle
  sleep 3
  title_to=$(mix_at)
  press z
  sleep 3   # the level screen
  game_from=$(mix_at)
  # Right held and jump tapped, over the gap and onto the door's ledge, to
  # its right-hand end; then back left along it into the door: taking it
  # scores, so the replay has a score to match.
  xdotool keydown Right
  for _ in $(seq 1 20); do press x; sleep 0.2; done
  xdotool keyup Right
  sleep 0.8
  xdotool keydown Left; sleep 0.6; xdotool keyup Left
  sleep 4   # the level screen, then level 2
  game_to=$(mix_at)
  # The pause menu's Quit, then the name entry.
  press Escape
  sleep 1
  press Down
  sleep 0.3
  press space
  sleep 3
  for _ in 1 2 3 4 5 6; do press BackSpace; done
  xdotool type --delay 150 "Replay"
  sleep 0.3
  press Return
  for _ in $(seq 1 50); do [ -f "$scores" ] && break; sleep 0.1; done
  [ -f "$scores" ] || fail "$name: no score file"
  sleep 2
  quit_game "$name"
  unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
  check_mix "the jingle" "$mix_capture" "$work/mix.raw" 0 1.5 sounds
  check_mix "the title" "$mix_capture" "$work/mix.raw" "$title_from" "$title_to" silent
  check_mix "the game" "$mix_capture" "$work/mix.raw" "$game_from" "$game_to" sounds
  local files output
  files=$(ls "$replays" 2>/dev/null | wc -l)
  [ "$files" -eq 1 ] || fail "$name: $files replay files, not one"
  output=$("$replay_check" "$work/game/") || fail "$name: the replay does not re-simulate to its record: $output"
  echo "$output" | grep -q '^Replay, [1-9][0-9]* points: Replay matches' || fail "$name: $output"
  local matched="$output"
  local replay_file="$replays/$(ls "$replays")"
  printf '12 RQ\r\n' >> "$replay_file"
  output=$("$replay_check" "$work/game/") && fail "$name: a damaged replay passed"
  echo "$output" | grep -q 'Replay damaged$' || fail "$name: damaged replay: $output"
  rm -f "$replay_file"
  output=$("$replay_check" "$work/game/") && fail "$name: a missing replay passed"
  echo "$output" | grep -q 'Replay missing$' || fail "$name: missing replay: $output"
  # The Hiscore details of a record whose replay is gone, in the real window.
  rm -f "$work/game/Files/Debug.txt"
  start_game "$name, its replay gone"
  xdotool mousemove --window "$window" 640 239
  sleep 1.5
  kill -0 "$game_pid" 2>/dev/null || fail "$name: the program died showing the details"
  xdotool mousemove --window "$window" 700 550
  quit_game "$name, its replay gone"
  echo "ok: $name ($matched)"
}

run_once "Escape, then a key" Escape
run_once "Alt+F4, then a key" alt+F4
rebinding
replay
