#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own (the first free number), for
# tests that need a real window and its OpenGL.
set -uo pipefail
for n in $(seq 121 160); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  kill -0 "$xvfb" 2>/dev/null || continue
  DISPLAY=":$n" "$@"
  code=$?
  kill "$xvfb"
  exit "$code"
done
echo "no Xvfb display could be started"
exit 1
