#!/usr/bin/env bash
# bench/server_kill_1000.sh BUILD_DIR [postgres]
# kill -9 of the score server during 1,000 submissions (four senders at
# once): every one answered 201 or 200 must be there after the restart,
# and, all sent again, none twice. The server test of that name with a
# thousand submissions in place of its hundred; "postgres" runs it on a
# throwaway PostgreSQL cluster.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
export POGWIN_KILL_SUBMISSIONS=1000
test_program="$build/server/tests/server_api_test"
filter=--gtest_filter=ServerKilled.EveryAnsweredRecordSurvivesOnce
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
if [ "${2:-}" = postgres ]; then
  "$(dirname "$0")/../server/tests/postgres_test.sh" "$test_program" "$filter"
else
  "$test_program" "$filter"
fi
echo "took $(( $(date +%s) - start )) s; load after: $(cut -d' ' -f1-3 /proc/loadavg)"
