#!/usr/bin/env bash
# bench/server_bench.sh BUILD_DIR
# The score server measured (figures for bench/RESULTS.md):
#  1. table fetches (GET /v1/weeks/264/scores, 25 rows of 10,000) with 64
#     concurrent keep-alive clients (wrk -t2 -c64 -d10s --latency), SQLite;
#  2. the same while 500 idle connections are held open;
#  3. the server's resident memory idle, under 1 and under 2;
#  4. verification: week 264's checker on every level demo and on the
#     longest replay a game keeps (four hours of frames), in multiples of
#     real time (frames re-simulated per second / 60), start-up apart.
# The load average is printed beside every figure: the machine is shared.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin="$build/bin"
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d /tmp/pogwin-scores-bench-XXXXXX)
server_pid=""
idle_pid=""
cleanup() {
  [ -n "$idle_pid" ] && kill "$idle_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
load() { cut -d' ' -f1-3 /proc/loadavg; }
rss() { awk '/VmRSS/ {print $2 " kB"}' "/proc/$server_pid/status"; }

# A week's table of 10,000 records, written as the server's schema has them.
"$bin/pogwin-scores" --listen 127.0.0.1:0 --db "$folder/scores.db" 2>"$folder/log" &
server_pid=$!
for _ in $(seq 100); do grep -q "serving on" "$folder/log" 2>/dev/null && break; sleep 0.1; done
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
python3 - "$folder/scores.db" <<'PY'
import sqlite3, sys, hashlib, random
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT INTO accounts(name, secret_hash, created) VALUES('pbench', 'x', 0)")
rows = [(264, hashlib.sha256(str(i).encode()).digest(), 1, "Player %d" % (i % 500), random.randint(0, 100000),
         random.randint(1, 30), 3, "20261213", "1 -\n", 0, hashlib.sha256(b"game %d" % i).digest())
        for i in range(10000)]
db.executemany("INSERT INTO records(week, replay_hash, account, name, score, level, lives, timestamp, replay, "
               "submitted, game_hash) VALUES(?,?,?,?,?,?,?,?,?,?,?)", rows)
db.commit()
PY

"$bin/pogwin-scores" --listen 127.0.0.1:0 --db "$folder/scores.db" 2>"$folder/log" &
server_pid=$!
for _ in $(seq 100); do grep -q "serving on" "$folder/log" 2>/dev/null && break; sleep 0.1; done
url=$(grep -o 'http://127.0.0.1:[0-9]*' "$folder/log" | head -1)
curl -sf "$url/v1/weeks/264/scores" >/dev/null
echo "## server: resident memory idle: $(rss) (load $(load))"

echo "## table fetches, 64 keep-alive clients, 10 s (load before: $(load))"
wrk -t2 -c64 -d10s --latency "$url/v1/weeks/264/scores" &
wrk_pid=$!
sleep 5
echo "resident memory under load: $(rss)"
wait "$wrk_pid"
echo "(load after: $(load))"

# 500 connections opened and left idle: they send nothing.
python3 - "${url#http://}" 500 >"$folder/idle.log" 2>&1 <<'PY' &
import socket, sys, time
host, port = sys.argv[1].split(":")
held = []
for _ in range(int(sys.argv[2])):
    s = socket.create_connection((host, int(port)))
    held.append(s)
print("holding", len(held), flush=True)
time.sleep(25)
PY
idle_pid=$!
for _ in $(seq 100); do grep -q holding "$folder/idle.log" 2>/dev/null && break; sleep 0.1; done
echo "## table fetches, 64 keep-alive clients, 10 s, with $(cat "$folder/idle.log") idle connections open (load before: $(load))"
wrk -t2 -c64 -d10s --latency "$url/v1/weeks/264/scores" &
wrk_pid=$!
sleep 5
echo "resident memory under load with the idle connections: $(rss)"
wait "$wrk_pid"
echo "(load after: $(load))"
kill "$idle_pid" 2>/dev/null || true
idle_pid=""

echo "## verification: pogwin-check-264 (load before: $(load))"
frames_of() { awk '!/^#/ && NF == 2 {n += $1} END {print n + 0}' "$1"; }
seconds_of() { /usr/bin/time -f "%e" "$@" 2>&1 >/dev/null | tail -1; }
start=$(printf '1 -\n' >"$folder/one.keys"; seconds_of sh -c "'$bin/pogwin-check-264' --outcome < '$folder/one.keys'")
echo "start-up (a one-frame replay): $start s"
total_frames=0
total_seconds=0
for demo in "$bin"/Files/264/demos/*.keys; do
  frames=$(frames_of "$demo")
  seconds=$(seconds_of sh -c "'$bin/pogwin-check-264' --outcome < '$demo'")
  total_frames=$((total_frames + frames))
  total_seconds=$(echo "$total_seconds + $seconds" | bc -l)
done
count=$(ls "$bin"/Files/264/demos/*.keys | wc -l)
echo "level demos: $count replays, $total_frames frames, $total_seconds s in all (start-up included)"
printf '%s\n' "# Level: 1" "864000 R" >"$folder/longest.keys"
seconds=$(seconds_of sh -c "'$bin/pogwin-check-264' --outcome < '$folder/longest.keys'")
echo "the longest replay kept (864000 frames held right, four hours): $seconds s; outcome $("$bin/pogwin-check-264" --outcome < "$folder/longest.keys")"
echo "(load after: $(load))"
