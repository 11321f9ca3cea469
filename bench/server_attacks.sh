#!/usr/bin/env bash
# bench/server_attacks.sh BUILD_DIR
# The attacks of the README's table, tried on a real pogwin-scores (SQLite
# in a temporary folder), each with what it got; the record count after
# each shows that nothing was stored.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin="$build/bin"
folder=$(mktemp -d /tmp/pogwin-scores-attacks-XXXXXX)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
"$bin/pogwin-scores" --listen 127.0.0.1:0 --db "$folder/scores.db" 2>"$folder/log" &
server_pid=$!
for _ in $(seq 100); do grep -q "serving on" "$folder/log" 2>/dev/null && break; sleep 0.1; done
url=$(grep -o 'http://127.0.0.1:[0-9]*' "$folder/log" | head -1)
secret=abcdefghijklmnopqrstuvwxyz234567
records() { curl -s "$url/v1/weeks/264/scores" | jq .total; }
codes() { sort | uniq -c | awk '{printf "%s x%s ", $2, $1}'; }

curl -s -o /dev/null -d "{\"name\":\"pvictim\",\"secret\":\"$secret\"}" "$url/v1/accounts"
curl -s -o /dev/null -d "{\"name\":\"prival\",\"secret\":\"$secret\"}" "$url/v1/accounts"
token=$(curl -s -d "{\"name\":\"pvictim\",\"secret\":\"$secret\"}" "$url/v1/sessions" | jq -r .token)
rival=$(curl -s -d "{\"name\":\"prival\",\"secret\":\"$secret\"}" "$url/v1/sessions" | jq -r .token)

start=$(date +%s.%N)
for i in $(seq 1000); do
  curl -s -o /dev/null -w '%{http_code}\n' -d "{\"name\":\"pvictim\",\"secret\":\"wrongwrongwrongwrongwrong$i\"}" "$url/v1/sessions"
done | codes
echo "<- wrong secret x1000 ($(echo "$(date +%s.%N) - $start" | bc) s); the right secret then: $(curl -s -o /dev/null -w '%{http_code}' -d "{\"name\":\"pvictim\",\"secret\":\"$secret\"}" "$url/v1/sessions")"

head -c 12000000 /dev/zero | tr '\0' 'x' >"$folder/huge"
echo "oversized body (12 MB): $(curl -s -w ' %{http_code}' -H "Authorization: Bearer $token" --data-binary @"$folder/huge" "$url/v1/weeks/264/scores")"
echo "oversized body, chunked (12 MB): $(curl -s -w ' %{http_code}' -H 'Transfer-Encoding: chunked' -H "Authorization: Bearer $token" --data-binary @"$folder/huge" "$url/v1/weeks/264/scores" 2>&1 || true)"
echo "malformed JSON: $(curl -s -w ' %{http_code}' -H "Authorization: Bearer $token" -d '{"record": {"name": "Tess", "score": 1' "$url/v1/weeks/264/scores")"
echo "JSON nested 100000 deep: $(head -c 100000 /dev/zero | tr '\0' '[' | curl -s -w ' %{http_code}' -H "Authorization: Bearer $token" --data-binary @- "$url/v1/weeks/264/scores")"
echo "SQL in an account name: $(curl -s -w ' %{http_code}' -d "{\"name\":\"x'); DROP TABLE accounts;--\",\"secret\":\"$secret\"}" "$url/v1/accounts")"

demo="$bin/Files/264/demos/01-first-steps.keys"
read -r score level lives _ < <("$bin/pogwin-check-264" --outcome <"$demo")
submit() {   # token name score replay-file
  jq -n --rawfile r "$4" --arg n "$2" --argjson s "$3" --argjson l "$level" --argjson v "$lives" \
    '{record:{name:$n,score:$s,level:$l,lives:$v,timestamp:"20261213"},replay:$r}' |
    curl -s -w ' %{http_code}' -H "Authorization: Bearer $1" --data-binary @- "$url/v1/weeks/264/scores"
}
echo "SQL in a record's name: $(submit "$token" "'; DROP TABLE records;--" "$score" "$demo"); records: $(records)"
echo "the same submission by another account: $(submit "$rival" "Rival" "$score" "$demo"); records: $(records)"
cp "$demo" "$folder/forged.keys"; printf '\n# Copy: 2\n' >>"$folder/forged.keys"
echo "forged: score raised by 50: $(submit "$token" "Tess" $((score + 50)) "$folder/forged.keys"); records: $(records)"
sed '0,/ J$/s// L/' "$demo" >"$folder/changed.keys"
echo "forged: one key changed: $(submit "$token" "Tess" "$score" "$folder/changed.keys"); records: $(records)"
printf '# Level: 1\n864000 RZ\n' >"$folder/long.keys"
echo "hostile: four hours of input claiming 0 points: $(submit "$token" "Tess" 0 "$folder/long.keys"); records: $(records)"

# Slow connections: 300 that send a header line and then nothing more.
python3 - "${url#http://}" >"$folder/slow.log" 2>&1 <<'PY' &
import socket, sys, time
host, port = sys.argv[1].split(":")
held = []
for _ in range(300):
    s = socket.create_connection((host, int(port)))
    s.send(b"POST /v1/sessions HTTP/1.1\r\nHost: x\r\n")
    held.append(s)
print("slow connections open:", len(held), flush=True)
time.sleep(40)
closed = 0
for s in held:
    s.setblocking(False)
    try:
        if s.recv(1) == b"":
            closed += 1
    except BlockingIOError:
        pass
    except OSError:
        closed += 1
print("closed by the server after 40 s:", closed, flush=True)
PY
slow_pid=$!
sleep 3
echo "$(cat "$folder/slow.log"): a table fetch meanwhile: $(curl -s -o /dev/null -w '%{http_code} in %{time_total} s' "$url/v1/weeks/264/scores")"
wait "$slow_pid"
tail -1 "$folder/slow.log"
