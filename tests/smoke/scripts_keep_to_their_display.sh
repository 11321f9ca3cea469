#!/usr/bin/env bash
# The scripts that start Xvfb for a test never reach outside it: smoke_lib.sh
# fails when no Xvfb of its own starts instead of typing into the caller's
# display, and with_xvfb.sh takes its Xvfb down when it is stopped by a
# time-out.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/pogwin-scripts-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# 1. No Xvfb can start (one that exits at once), and the caller has a display.
mkdir -p "$work/bin" "$work/game/Files/Common" "$work/game/Files/w"
printf '#!/bin/sh\nexit 1\n' > "$work/bin/Xvfb"
printf '#!/bin/sh\necho "$DISPLAY" >> %s/typed\n' "$work" > "$work/bin/xdotool"
# smoke_lib.sh waits a second for each display number's Xvfb: here only
# until the fake one has ended.
printf '#!/bin/sh\nwhile pgrep -f "%s" >/dev/null; do %s 0.05; done\n' "$work/bin/Xvfb" "$(command -v sleep)" \
  > "$work/bin/sleep"
chmod +x "$work/bin/Xvfb" "$work/bin/xdotool" "$work/bin/sleep"
: > "$work/game/pogwin"
out=$(DISPLAY=:0 PATH="$work/bin:$PATH" bash -c '
  program='"$work/game/pogwin"' folder=w title=t
  source '"$here/smoke_lib.sh"'
  echo "went on with DISPLAY=${DISPLAY:-}"
  press Escape' 2>&1)
code=$?
[ "$code" -ne 0 ] || fail "smoke_lib.sh went on without an Xvfb of its own: $out"
grep -q "no Xvfb display" <<<"$out" || fail "smoke_lib.sh did not say why: $out"
[ ! -e "$work/typed" ] || fail "keys were typed into display $(cat "$work/typed")"

# 2. with_xvfb.sh stopped by a time-out while its command runs: the runner
# ends the script alone (SIGTERM to its pid), as a test driver's time-out does.
"$here/../with_xvfb.sh" sh -c "cat /tmp/.X\${DISPLAY#:}-lock > '$work/xvfb.pid'; echo \$\$ > '$work/cmd.pid'; exec sleep 60" >"$work/with_xvfb.out" 2>&1 &
script=$!
for _ in $(seq 1 50); do [ -s "$work/cmd.pid" ] && break; sleep 0.1; done
kill -TERM "$script"
wait "$script"
xvfb=$(tr -dc 0-9 < "$work/xvfb.pid" 2>/dev/null)
cmd=$(tr -dc 0-9 < "$work/cmd.pid" 2>/dev/null)
if [ -z "$xvfb" ] || [ -z "$cmd" ]; then
  fail "with_xvfb.sh started no Xvfb, or not its command"
else
  for pid in "$xvfb" "$cmd"; do
    for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      fail "with_xvfb.sh left $(tr '\0' ' ' < "/proc/$pid/cmdline") running after the time-out"
      kill "$pid"
    fi
  done
fi
[ "$status" -eq 0 ] && echo "both scripts keep to their own display"
exit "$status"
