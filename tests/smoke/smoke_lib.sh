# What every week's smoke test shares: the shipped program copied into a
# fresh program folder, a real window on Xvfb, keys pressed through xdotool
# and the log read as it is written. Sourced by a week's script after it
# sets `program` (the built binary), `folder` (the game's folder under
# Files/) and `title` (the window title it expects).
set -uo pipefail
: "${program:?set program before sourcing smoke_lib.sh}"
: "${folder:?set folder before sourcing smoke_lib.sh}"
: "${title:?set title before sourcing smoke_lib.sh}"
bin_dir=$(dirname "$program")
work=$(mktemp -d /tmp/pogwin-smoke-XXXXXX)
log="$work/game/Files/Debug.txt"
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -n "${xvfb_pid:-}" ] && ! kill -0 "$xvfb_pid" 2>/dev/null && echo "(the Xvfb of this test had ended)"
  [ -f "$log" ] && cat "$log"
  exit 1
}

# A fresh program folder: the binary and the built assets only.
mkdir -p "$work/game/Files"
cp "$program" "$work/game/"
cp -r "$bin_dir/Files/Common" "$bin_dir/Files/$folder" "$work/game/Files/"
rm -f "$work/game/Files/$folder/nuscores.dat" "$work/game/Files/$folder/crash.dat"

# Xvfb on the first free display number, and never the caller's display:
# keys typed there would land on a real desktop.
unset DISPLAY
for n in $(seq 91 120); do
  [ -e "/tmp/.X$n-lock" ] && continue
  # -noreset: the server is not made anew whenever its last client leaves,
  # between one start of the program and the next.
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  if kill -0 "$xvfb_pid" 2>/dev/null; then export DISPLAY=":$n"; break; fi
done
[ -n "${DISPLAY:-}" ] || fail "no Xvfb display"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER

wait_for_log() {  # line, seconds
  for _ in $(seq 1 $(( $2 * 10 ))); do
    grep -qxF -- "$1" <(tr -d '\r' < "$log" 2>/dev/null) && return 0
    sleep 0.1
  done
  return 1
}

# The same for a whole line matching an extended regular expression.
wait_for_log_matching() {  # pattern, seconds
  for _ in $(seq 1 $(( $2 * 10 ))); do
    grep -qxE -- "$1" <(tr -d '\r' < "$log" 2>/dev/null) && return 0
    sleep 0.1
  done
  return 1
}

press() {  # keys held for a moment, as a person presses them
  xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"
}

# The program's window (the last one found titled as the week says), looked
# for until it is there: a search that meets a window closing as it walks the
# window tree (the display set-up may replace its first window) ends in an X
# error, and is simply tried again.
find_window() {  # seconds
  local deadline=$((SECONDS + $1)) found
  while [ "$SECONDS" -lt "$deadline" ]; do
    found=$(xdotool search --name "^$title\$" 2>/dev/null | tail -n 1)
    if [ -n "$found" ] && xdotool getwindowname "$found" >/dev/null 2>&1; then
      echo "$found"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

start_game() {  # name
  (cd / && exec "$work/game/$(basename "$program")") &
  game_pid=$!
  window=$(find_window 20) || fail "$1: no window"
  wait_for_log "Finished Loading" 30 || fail "$1: start-up never finished"
  sleep 3
}

# The program on its title: its window named as the week says, the week in
# the log, still running.
check_title_screen() {  # name
  [ "$(xdotool getwindowname "$window")" = "$title" ] || fail "$1: wrong title"
  grep -qx "Week #$week" <(tr -d '\r' < "$log") || fail "$1: no 'Week #$week' in the log"
  kill -0 "$game_pid" 2>/dev/null || fail "$1: the program died on the title screen"
}

# A week that keeps an account: its score file holds the account line, then
# one scrambled line per record, in upper-case hexadecimal.
check_score_file() {  # file, moment
  [ -f "$1" ] || fail "$2: no $1"
  local lines
  lines=$(tr -d '\r' < "$1" | grep -c .)
  [ "$lines" -eq 2 ] || fail "$2: $lines lines in the score file, not the account and one record"
  tr -d '\r' < "$1" | grep -qvxE '[0-9A-F]+' && fail "$2: a score file line is not scrambled hexadecimal"
  return 0
}

quit_game() {  # name
  press Escape
  wait_for_log "Play again, soon!!" 10 || fail "$1: no farewell"
  sleep 2.5
  press space
  for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$game_pid"; code=$?; game_pid=""
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
}

# Mean brightness (0-1) of a part of the window.
brightness() {  # x y w h
  import -window "$window" "$work/shot.png"
  convert "$work/shot.png" -crop "$3x$4+$1+$2" -colorspace gray -format '%[fx:mean]' info:
}

# The program's mix, written by SDL's "disk" driver as it plays, for the
# programs started after capture_mix (float stereo at the output's rate: the
# platform's 44.1 kHz, which OpenAL Soft's loopback device takes). mix_at is
# how far into it the program has played, in seconds, to mark a moment;
# check_mix runs the checks of tests/smoke/mix_capture on a stretch of it.
mix_rate=44100
capture_mix() {  # file
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1"
  rm -f "$1"
}
mix_at() {
  awk -v bytes="$(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0)" -v rate="$mix_rate" \
    'BEGIN { printf "%.2f", bytes / (8 * rate) }'
}
check_mix() {  # name, mix_capture, file, from, to, checks...
  local name="$1" tool="$2" file="$3" from="$4" to="$5" output
  shift 5
  output=$("$tool" "$file" "$mix_rate" "$from" "$to" "$@") || fail "$name: the mix ($*): $output"
  echo "$output" | sed "s/^/  $name: /"
}
