#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own (the first free number), for
# tests that need a real window and its OpenGL. Stopped early (a test
# driver's time-out), it takes the command and its Xvfb down with it.
set -uo pipefail
xvfb="" command_pid=""
stop() {
  [ -n "$command_pid" ] && kill "$command_pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
}
trap stop EXIT
trap 'exit 143' TERM INT HUP
for n in $(seq 121 160); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  kill -0 "$xvfb" 2>/dev/null || continue
  # In the background, so a signal is handled at once, not when it ends.
  DISPLAY=":$n" "$@" &
  command_pid=$!
  wait "$command_pid"
  code=$?
  command_pid=""
  exit "$code"
done
echo "no Xvfb display could be started"
exit 1
